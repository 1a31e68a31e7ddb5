// `brenn diff`: what changed between two versions of a configuration or of one module.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"

namespace brenn::cli {

/// Runs the subcommand over the arguments after "diff"; a progress line goes to `err` while
/// the modules are analysed when it is a terminal.
int runDiff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool errIsTerminal);

}  // namespace brenn::cli
