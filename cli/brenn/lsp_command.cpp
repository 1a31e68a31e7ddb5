// The lsp subcommand: the options read, the log opened, the conversation served.
#include "cli/brenn/lsp_command.h"

#include <fstream>
#include <iostream>

#include "cli/brenn/lsp_options.h"
#include "cli/exit_codes.h"
#include "lsp/server.h"

namespace brenn::cli {

// Nothing is opened or served until the options are known to be good, and help is answered before
// the log is touched, so asking for it creates no file.
int runLsp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool) {
  LspOptions options;
  std::string error;
  if (!parseLspOptions(args, options, error)) {
    err << platform::usageError("brenn lsp", error);
    return kTrouble;
  }
  if (options.help) {
    out << lspUsageText();
    return kAllAnalysed;
  }
  // Declared outside the condition because the server writes to it until serve returns.
  std::ofstream logFile;
  if (!options.log.empty()) {
    // Opened for appending, so the log of earlier sessions is kept.
    logFile.open(options.log, std::ios::app);
    if (!logFile) {
      err << "brenn lsp: --log=" << options.log << ": cannot be opened\n";
      return kTrouble;
    }
  }
  lsp::ServerSettings settings;
  settings.analysis.is82 = options.is82;
  settings.analysis.contexts = options.contexts;
  // The diagnostics show the analyzer's warnings.
  settings.analysis.keepWarnings = true;
  settings.jobs = options.jobs;
  settings.cacheFolder = options.cache;
  settings.useCache = !options.noCache;
  settings.verbose = options.verbose;
  // Messages own `out`, so the log must go to another stream.
  return lsp::serve(std::cin, out, options.log.empty() ? err : logFile, settings);
}

}  // namespace brenn::cli
