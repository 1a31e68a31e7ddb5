// The brenn command as a function of its arguments, so that it runs the same from main and
// from tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"

namespace brenn::cli {

/// Runs the command over `args` (UTF-8, without the program name); reports go to `out`,
/// diagnostics and the summary to `err`, and, when `err` is a terminal, the progress of a long
/// run.
int runBrenn(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool errIsTerminal = false);

}  // namespace brenn::cli
