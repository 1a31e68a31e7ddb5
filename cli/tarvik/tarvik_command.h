// The tarvik command: reads a ".cf" container and writes the interface call files, with the
// checks and texts of the dialog program.
#pragma once

#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "platform/option_table.h"

namespace tarvik::cli {

/// Runs the command on its arguments (UTF-8, without the program name); what it prints goes to
/// `out` and `err` as UTF-8.
int runTarvik(const std::vector<std::string>& args, std::string& out, std::string& err);

/// The options as --help lists them, for the README's table.
std::vector<platform::OptionSpelling> optionSpellings();

}  // namespace tarvik::cli
