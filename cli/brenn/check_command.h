// `brenn check`: the problems of a whole configuration under stable rules, for CI and code
// review: new ones only against a baseline or an old version, in text, JSON Lines or SARIF.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brenn::cli {

/// Runs the subcommand over the arguments after "check"; a progress line goes to `err` while
/// the modules are analysed when it is a terminal.
int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool errIsTerminal);

}  // namespace brenn::cli
