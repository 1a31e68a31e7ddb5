// A corpus of generated modules shaped like a real library's in content as well as in size: the
// share of comments, string literals, blank lines and Cyrillic, and the definitions per module.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

/// Module `number` of the shaped corpus: UTF-8 with a byte-order mark and CR LF line ends, in the
/// Russian or (one module in three) the English edition of the language. Measured on a library
/// of 4 700 real modules, and met within a tenth over the first kLibraryModules modules: median
/// 4.2 KB, 90th percentile 49 KB, the largest (module 1) 3.5 MB; 16% of the bytes in comments,
/// about 8.5% in string literals, many of them queries over several "|" lines; 23% of the lines
/// blank; 43% of the characters Cyrillic; 15 definitions per module, in regions.
std::string shapedModule(size_t number);

/// Shaped modules one after another until at least `bytes` bytes, with one byte-order mark at the
/// start and every module's names distinct.
std::string concatenatedShapedModules(size_t bytes);

}  // namespace bench
