// The tarvik command: reads a ".cf" container and writes the interface call files, with the
// checks and texts of the dialog program.
#pragma once

#include <string>
#include <vector>

#include "platform/text.h"

namespace tarvik {

/// Exit codes of the command.
enum ExitCode { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

/// Runs the command on its arguments (without the program name); what it prints goes to `out`
/// and `err` as UTF-8.
int runTarvik(const std::vector<platform::Text>& arguments, std::string& out, std::string& err);

}  // namespace tarvik
