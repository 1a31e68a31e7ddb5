// `brenn lsp`: the language server on the standard streams.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brenn::cli {

/// Runs the subcommand over the arguments after "lsp": messages come on the standard input and
/// go to `out`; the log goes to `err` or the --log file.
int runLsp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool errIsTerminal);

}  // namespace brenn::cli
