// The cfpack command: builds a ".cf" container from a configuration description or a folder of
// entries, optionally damaged on purpose.
#pragma once

#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "platform/option_table.h"

namespace cfpack {

/// Runs the command on its UTF-8 arguments (without the program name); returns its exit code
/// (cli/exit_codes.h) with what it prints in `out` and `err`.
int runCfpack(const std::vector<std::string>& arguments, std::string& out, std::string& err);

/// The options as --help lists them, for the README's table.
std::vector<platform::OptionSpelling> optionSpellings();

}  // namespace cfpack
