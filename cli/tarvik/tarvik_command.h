// The tarvik command: reads a ".cf" container and writes the interface call files, with the
// checks and texts of the dialog program.
#pragma once

#include <string>
#include <vector>

namespace tarvik::cli {

/// Exit codes of the command.
enum ExitCode { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

/// Runs the command on its arguments (UTF-8, without the program name); what it prints goes to
/// `out` and `err` as UTF-8.
int runTarvik(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace tarvik::cli
