// Generators of realistic module texts for the benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

/// UTF-8 module text with a byte-order mark and CR LF line ends, of at least `bytes` bytes.
std::string generateModule(size_t bytes);

}  // namespace bench
