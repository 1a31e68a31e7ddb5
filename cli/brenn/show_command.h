// `brenn show`: the modules of a container (or of folders and files) as one readable text, for
// git's textconv, so that `git diff` and `git log -p` on a ".cf" show the modules' changes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/option_table.h"

namespace brenn::cli {

/// Runs the subcommand over the arguments after "show".
int runShow(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool errIsTerminal);

/// The options as --help lists them, for the README's table.
std::vector<platform::OptionSpelling> showOptionSpellings();

}  // namespace brenn::cli
