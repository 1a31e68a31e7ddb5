// Another program started with an argument vector, never through a shell, given a time limit and
// ended with the program that started it.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error_text.h"

namespace platform {

/// How a run of another program ended; the callers tell a program that is missing from one that
/// failed.
enum class ProgramOutcome {
  Succeeded,
  /// It could not be started: not on PATH, or the system refused.
  NotStarted,
  /// It exited with a status other than 0 or was stopped by a signal.
  Failed,
  /// It ran past its time limit and was ended.
  TimedOut,
};

/// Starts `argv[0]`, looked up on PATH, with the arguments `argv[1]`..., writes `input` to its
/// standard input and waits for it at most `timeLimit`. Should this process be ended by a signal
/// (or, on Windows, in any way) while the program runs, the program is ended too. Anything but
/// Succeeded leaves a message in `error`. What the program writes to its standard output and
/// error is kept from this process's own streams; the first line of it goes into the message of
/// a failed run.
ProgramOutcome runProgram(const std::vector<std::string>& argv, std::string_view input,
                          std::chrono::milliseconds timeLimit, ErrorText& error);

}  // namespace platform
