// How brenn reads a module file itself (the analyzer reads the others): whole, with the
// analyzer's limit, and the note for a file that failed as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace brenn::cli {

/// The module operand that stands for the standard input.
constexpr std::string_view kStandardInput = "-";

/// Reads the whole module `file` ("-" the standard input) into `bytes`; false when it cannot,
/// and the analyzer is to read it and tell why.
bool readModuleFile(const std::string& file, std::string& bytes);

/// The note for a file that failed as UTF-8 but reads as Windows-1251, empty for any other;
/// `bytes` are the file's as brenn read them, empty where the analyzer read it itself.
std::string encodingHint(const std::string& file, std::string bytes);

}  // namespace brenn::cli
