// The messages of a failed run of another program, the same on every system; for the bodies of
// runProgram per system.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/error_text.h"
#include "platform/program.h"

namespace platform {

/// "NAME exited with status N: first line of its standard error"; `ending` is "exited with status
/// N" or "was stopped by signal N". Returns Failed.
ProgramOutcome programFailed(const std::string& name, std::string_view ending,
                             std::string_view errOutput, ErrorText& error);

/// "NAME did not finish within N s and was ended". Returns TimedOut.
ProgramOutcome programTimedOut(const std::string& name, std::chrono::milliseconds timeLimit,
                               ErrorText& error);

}  // namespace platform
