// The limit of ParseFile: what every parse must compute whatever else it does, namely reading and
// decoding the file and the MD5 digests of the module, of each definition and of the blocks.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace bench {

/// The stretches of one module's text that ParseFile digests, as (begin, length) in units.
struct DigestStretches {
  std::pair<size_t, size_t> module{0, 0};
  std::vector<std::pair<size_t, size_t>> definitions;
  std::vector<std::pair<size_t, size_t>> blocks;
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

}  // namespace bench
