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
/// texts and the results must stay where they are until the batch runs: a text that would not
/// can be handed to the batch to keep.
class DigestBatch {
 public:
  void add(JoinedStretch stretch, DigestText& result);
  void add(platform::TextView stretch, DigestText& result) { add({stretch, {}}, result); }
  /// Keeps `owner`, which holds the texts of stretches added, until the batch runs.
  void keep(std::shared_ptr<const void> owner) { owners_.push_back(std::move(owner)); }
  /// Digests the stretches added since the last run, and forgets them and their texts.
  void run();

 private:
  std::vector<JoinedStretch> stretches_;
  std::vector<DigestText*> results_;
  std::vector<std::shared_ptr<const void>> owners_;
};

}  // namespace brenn
