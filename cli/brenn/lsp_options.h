// The options of `brenn lsp`, the language server over a workspace folder.
#pragma once

#include <string>
#include <vector>

#include "platform/option_table.h"

namespace brenn::cli {

struct LspOptions {
  /// The log's file; empty for the standard error.
  std::string log;
  bool is82 = false;
  int32_t contexts = 7;
  /// Modules analysed at once; 0 is one per processor.
  unsigned jobs = 0;
  /// The folder of the index caches; empty for the user's cache folder.
  std::string cache;
  /// No index cache: every start analyses every module.
  bool noCache = false;
  bool verbose = false;
  bool help = false;
};

/// Parses the arguments after "lsp", which take no operands; false with a one-line reason.
bool parseLspOptions(const std::vector<std::string>& args, LspOptions& options, std::string& error);

std::string lspUsageText();

/// The options as --help lists them, for the README's table.
std::vector<platform::OptionSpelling> lspOptionSpellings();

}  // namespace brenn::cli
