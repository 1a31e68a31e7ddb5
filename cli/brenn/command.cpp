// The brenn command: its first argument picks a subcommand, any other starts the analysis of
// module files.
#include "cli/brenn/command.h"

#include <array>
#include <new>
#include <string_view>

#include "cli/brenn/analysis_command.h"
#include "cli/brenn/check_command.h"
#include "cli/brenn/diff_command.h"
#include "cli/brenn/lsp_command.h"
#include "cli/brenn/show_command.h"
#include "cli/brenn/xref_command.h"
#include "platform/error_text.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

/// A command of its own behind brenn's first argument ("brenn NAME ARG..."), which reads the
/// arguments after its name by its own option table.
struct Subcommand {
  std::string_view name;
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool errIsTerminal);
};

// One row per subcommand; any other first argument starts the analysis of module files.
constexpr std::array<Subcommand, 5> kSubcommands{{{"xref", runXref},
                                                  {"diff", runDiff},
                                                  {"lsp", runLsp},
                                                  {"check", runCheck},
                                                  {"show", runShow}}};

int dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool errIsTerminal) {
  for (const Subcommand& command : kSubcommands) {
    if (!args.empty() && args[0] == command.name)
      return command.run({args.begin() + 1, args.end()}, out, err, errIsTerminal);
  }
  return runAnalysis(args, out, err, errIsTerminal);
}

}  // namespace

int runBrenn(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool errIsTerminal) {
  try {
    return dispatch(args, out, err, errIsTerminal);
  } catch (const std::bad_alloc&) {
    // The files' own failures are reported by each; this is running out before or between them.
    platform::ErrorText error;
    platform::failAllocation(error, 0);
    err << "brenn: " << platform::utf16ToUtf8(error.text()) << "\n";
    return kSomeFailed;
  }
}

}  // namespace brenn::cli
