// The limit of ParseFile: what every parse must compute whatever else it does, namely reading and
// decoding the file and the MD5 digests of the module, of each definition and of the blocks; the
// limit of brenn's JSON, which adds the digests of the module's layout-free text it prints; and
// the two-pass limit, reading and decoding and two plain digests of the whole text.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "analyzer/digest.h"
#include "analyzer/layout_free_text.h"
#include "platform/text.h"

namespace bench {

/// The stretches of one module's text that ParseFile digests, as (begin, length) in units, and
/// the layout-free text with the stretches of it whose digests brenn adds.
struct DigestStretches {
  std::pair<size_t, size_t> module{0, 0};
  std::vector<std::pair<size_t, size_t>> definitions;
  std::vector<std::pair<size_t, size_t>> blocks;
  std::unique_ptr<const brenn::LayoutFreeText> layoutFreeText;
  std::vector<brenn::JoinedStretch> layoutFree;
};

/// The stretches a parse of the file finds, found once before the timing.
DigestStretches digestStretches(const platform::Text& path);

enum class Md5 {
  /// The analyzer's own, as ParseFile computes it.
  Project,
  /// The fastest the machine offers, from the system's crypto library.
  Fastest,
};

/// Reads and decodes the file and digests its stretches; false when the file cannot be read.
bool loadAndDigest(const platform::Text& path, const DigestStretches& stretches, Md5 md5);

/// Digests the layout-free stretches, as brenn does after each parse.
void digestLayoutFree(const DigestStretches& stretches, Md5 md5);

/// The two-pass limit: reads and decodes the file and digests its whole text twice with the
/// crypto library's MD5, one stream each, about the work of two digests of every unit that a
/// parse computing its four kinds of digest in one stream each could not go below; false when
/// the file cannot be read.
bool loadAndDigestTwice(const platform::Text& path);

}  // namespace bench
