// Generators of realistic module texts for the benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

/// UTF-8 module text with a byte-order mark and CR LF line ends, of at least `bytes` bytes:
/// regions, preprocessor branches, procedures and functions with parameters, queries in
/// multi-line strings, calls of own and common-module procedures, loops and comments.
std::string generateModule(size_t bytes);

/// One statement whose argument is `depth` brackets nested in one another.
std::string nestedBrackets(size_t depth);

/// One statement with `pairs` bracket pairs side by side: the size of nestedBrackets(pairs).
std::string flatBrackets(size_t pairs);

}  // namespace bench
