// How brenn reads a module file: whole, through the platform's reader, once for its analysis and
// for the note on its encoding.
#pragma once

#include <string>
#include <string_view>

#include "platform/error_text.h"

namespace brenn::cli {

/// The module operand that stands for the standard input.
constexpr std::string_view kStandardInput = "-";

/// Reads the whole module `file` ("-" the standard input) into `bytes`; false with the
/// analyzer's message for it in `error`.
bool readModuleFile(const std::string& file, std::string& bytes, platform::ErrorText& error);

}  // namespace brenn::cli
