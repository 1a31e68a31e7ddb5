// A corpus of generated modules sized and written like the modules of a real library, and big
// inputs made by concatenating them.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

/// How many modules the benchmarks read as separate files, as a library holds them.
constexpr size_t kLibraryModules = 3000;

/// The common modules the corpus calls, to register with an analyzer.
extern const char16_t* const kCorpusCommonModules[2];

/// Module `number` of the corpus: UTF-8 with a byte-order mark and CR LF line ends, in the
/// Russian or (one module in three) the English edition of the language, with regions,
/// compilation directives before the definitions in two modules of five, a preprocessor
/// branch, queries in multi-line strings, calls, loops and comments. Sizes follow the
/// library's: median about 4 KB, one module in ten above 49 KB, one in a hundred above 340 KB.
std::string corpusModule(size_t number);

/// Corpus modules one after another until at least `bytes` bytes: one byte-order mark at the
/// start, and every module's names distinct.
std::string concatenatedModules(size_t bytes);

}  // namespace bench
