// Another program started with an argument vector, never through a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/error_text.h"

namespace platform {

/// Starts `argv[0]`, looked up on PATH, with the arguments `argv[1]`..., writes `input` to its
/// standard input and waits for it; false with a message when it cannot be started, is stopped
/// by a signal or exits with a status other than 0.
bool runProgram(const std::vector<std::string>& argv, std::string_view input, ErrorText& error);

}  // namespace platform
