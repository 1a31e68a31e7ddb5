// The encodings brenn can take module files in: the analyzer reads UTF-8, and files saved in
// Windows-1251 are converted in memory before it sees them.
#pragma once

#include <string>
#include <string_view>

namespace brenn::cli {

enum class Encoding {
  /// The bytes as they stand, as the add-in reads them.
  kUtf8,
  /// Every file converted from Windows-1251.
  kCp1251,
  /// Files that are not UTF-8 but read cleanly as Windows-1251 converted, the others unchanged.
  kAuto,
};

/// Reads "utf-8", "cp1251" or "auto"; false for any other name.
bool parseEncoding(std::string_view name, Encoding& encoding);

/// Turns module bytes into the UTF-8 the analyzer reads; bytes that cannot be converted stay as
/// they are, for the analyzer to tell what it finds in them.
void convertForAnalysis(Encoding encoding, std::string& bytes);

/// True when `bytes` are not UTF-8 yet read as Windows-1251 without an undefined byte: a file
/// saved in Windows-1251, most likely.
bool readsAsCp1251(std::string_view bytes);

/// The note for the module `file` whose `bytes` failed as UTF-8 but read as Windows-1251, empty
/// for any other.
std::string encodingHint(const std::string& file, std::string_view bytes);

}  // namespace brenn::cli
