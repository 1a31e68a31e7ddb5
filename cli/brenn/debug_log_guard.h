// The check that the debug log is none of the files brenn reads: opening the log truncates it,
// so a log that is one of the inputs (by any path) would be read emptied.
#pragma once

#include <string>

#include "cli/brenn/options.h"

namespace brenn::cli {

/// True when the --debug-log file is one of the globals files or module files of `options`,
/// compared by identity, not by name; `input` is then the operand that names it. Called before
/// any file is opened.
bool debugLogIsAnInput(const Options& options, std::string& input);

}  // namespace brenn::cli
