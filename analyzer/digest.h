// MD5 digests of stretches of module text, in the 36-character text form 8-4-4-4-12.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "analyzer/md5_lanes.h"
#include "platform/text.h"

namespace brenn {

/// 36 lowercase hexadecimal characters with hyphens, or empty when nothing was computed.
using DigestText = platform::Text;

/// MD5 of the stretch as UTF-16 little-endian, two bytes per unit; the working state
/// belongs to the call, so digests are safe on any thread.
DigestText digest(const char16_t* first, size_t length);

inline DigestText digest(platform::TextView text) { return digest(text.data(), text.size()); }

/// The digest of a stretch whose first `hashedUnits` units, a multiple of 32, `state` has taken
/// in; `rest` holds the units after them.
DigestText digestResumed(const Md5State& state, size_t hashedUnits, platform::TextView rest);

/// MD5 of the bytes as they stand, such as a module file's before any decoding.
DigestText bytesDigest(std::string_view bytes);

/// A stretch made of two pieces of text, digested as if `tail` followed `head` in one text, so
/// that a piece cut out of a text needs no copy of the rest; `tail` may be empty.
struct JoinedStretch {
  platform::TextView head;
  platform::TextView tail;
};

/// The digests of several stretches, in their order; they share the lanes of the kernel's block
/// function, the longest first so that the lanes finish together.
std::vector<DigestText> digests(const std::vector<platform::TextView>& stretches,
                                Md5Kernel kernel = chosenMd5Kernel());
std::vector<DigestText> digests(const std::vector<JoinedStretch>& stretches,
                                Md5Kernel kernel = chosenMd5Kernel());

/// Stretches gathered from several places, even several modules, to be digested in one call of
/// `digests`, so that all of them share the lanes; each digest goes where its stretch asked. The
/// texts and the results must stay where they are until their digests are done: a text that
/// would not can be handed to the batch to keep. The stretches of one module can be ended as a
/// group, whose digests are run while later groups are added, so that the lanes stay busy with
/// the stretches of modules that follow one another.
class DigestBatch {
 public:
  /// What the batch keeps of a group: its texts, and how many of its digests are not done.
  struct Group;

  DigestBatch();
  ~DigestBatch();
  DigestBatch(const DigestBatch&) = delete;
  DigestBatch& operator=(const DigestBatch&) = delete;

  void add(JoinedStretch stretch, DigestText& result);
  void add(platform::TextView stretch, DigestText& result) { add({stretch, {}}, result); }
  /// Keeps `owner`, which holds the texts of stretches added, until their digests are done.
  void keep(std::shared_ptr<const void> owner);
  /// Ends the group of the stretches and texts added since the last group ended, and returns its
  /// number; its texts are let go of once its digests are done.
  size_t endGroup();
  /// Runs the digests of the ended groups as long as every lane has a stretch to work on, and
  /// leaves the stretches in the lanes where they are.
  void runWhileFull();
  /// Runs the digests until those of group `group` are done.
  void runUntilDone(size_t group);
  bool isDone(size_t group) const;
  /// Digests every stretch added, and forgets them and their texts.
  void run();

 private:
  struct Work;
  /// Made when the first stretch or text comes, so that a batch left unused costs nothing.
  Work& work();

  std::unique_ptr<Work> work_;
};

}  // namespace brenn
