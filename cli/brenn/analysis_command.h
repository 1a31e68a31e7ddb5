// brenn's own command, the analysis of module files one by one, as a function of its arguments.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brenn::cli {

/// Analyses the module files that `args` name (UTF-8, the options first) and reports each to
/// `out` in input order; diagnostics and the summary go to `err`, and, when `err` is a terminal,
/// the progress of a long run.
int runAnalysis(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool errIsTerminal);

}  // namespace brenn::cli
