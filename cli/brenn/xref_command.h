// `brenn xref`: the cross-reference of a whole configuration, and its call graph.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brenn::cli {

/// Runs the subcommand over the arguments after "xref"; a progress line goes to `err` while
/// the modules are analysed when it is a terminal.
int runXref(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool errIsTerminal);

}  // namespace brenn::cli
