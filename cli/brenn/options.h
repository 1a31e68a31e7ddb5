// The options of the brenn command: one table row per option, read in the GNU forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/brenn/module_encoding.h"
#include "cli/brenn/warning_groups.h"
#include "platform/option_table.h"

namespace brenn::cli {

struct Options {
  int32_t contexts = 7;
  bool findStringsAndCalls = true;
  bool is82 = false;
  std::vector<std::string> commonModules;
  /// Folders of modules, or lists of names, whose common modules are registered too.
  std::vector<std::string> commonModulesFrom;
  /// Lists of operands, one a line; "-" is the standard input.
  std::vector<std::string> filesFrom;
  /// In folders, the files with these extensions are modules too.
  std::vector<std::string> extensions;
  std::vector<std::string> searchFunctions;
  std::vector<std::string> globalsFrom;
  std::string debugLog;
  bool json = false;
  /// The warnings and errors also as "FILE:LINE:COLUMN: error: MESSAGE" lines on stderr, as
  /// without --json.
  bool diagnostics = false;
  /// How the warnings are printed on stderr; unset, grouped in a run over more than one file and
  /// all of them for one file.
  std::optional<WarningLines> warnings;
  /// What the module files are taken as before the analysis.
  Encoding encoding = Encoding::kUtf8;
  /// Files analysed at once, each by its own analyzer; 0 is one per processor.
  unsigned jobs = 0;
  /// No summary line and no progress.
  bool quiet = false;
  bool help = false;
  bool version = false;
  /// The module files and folders; "-" is the standard input.
  std::vector<std::string> files;
};

/// Parses the arguments after the program name (UTF-8); false with a one-line reason.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

/// The text printed by --help.
std::string usageText();

/// The options as --help lists them, for the README's table.
std::vector<platform::OptionSpelling> optionSpellings();

}  // namespace brenn::cli
