// `brenn diff`: what changed between two versions of a configuration or of one module.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brenn::cli {

/// Exit status values, as diff(1) has them.
constexpr int kSame = 0;
constexpr int kDifferent = 1;
constexpr int kTrouble = 2;

/// Runs the subcommand over the arguments after "diff"; a progress line goes to `err` while
/// the modules are analysed when it is a terminal.
int runDiff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool errIsTerminal);

}  // namespace brenn::cli
