// The options of the subcommands over whole configurations, `brenn xref` and `brenn diff`:
// where the modules come from, and what each subcommand makes of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/brenn/module_encoding.h"
#include "cli/brenn/warning_groups.h"
#include "platform/option_table.h"

namespace brenn::cli {

/// The options that say where modules come from, spelled alike in brenn and its subcommands.
inline constexpr platform::OptionSpelling kExtSpelling = {
    "ext", 0, "EXT", "in folders, take the files ending in .EXT as modules too\n(repeatable)",
    nullptr};
inline constexpr platform::OptionSpelling kFilesFromSpelling = {
    "files-from", 0, "FILE", "read more operands from FILE, one a line ('-': standard input)",
    nullptr};
inline constexpr platform::OptionSpelling kCommonModulesFromSpelling = {
    "common-modules-from", 0, "PATH",
    "register the common modules found under the folder PATH,\nor listed one a line in the file "
    "PATH (repeatable)",
    nullptr};

/// The options that set up the analysis of every module, spelled alike in brenn and its
/// subcommands.
inline constexpr platform::OptionSpelling kContextsSpelling = {
    "contexts", 0, "N",
    "execution contexts to analyse for, the sum of 1 client,\n2 server, 4 external connection "
    "(default 7)",
    "a number from 0 to 7"};
inline constexpr platform::OptionSpelling kNoCallsSpelling = {
    "no-calls", 0, nullptr, "find neither string references nor calls", nullptr};
inline constexpr platform::OptionSpelling kSearchFunctionSpelling = {
    "search-function", 0, "NAME", "search the calls of a function too (repeatable)", nullptr};
inline constexpr platform::OptionSpelling kGlobalsFromSpelling = {
    "globals-from", 0, "FILE",
    "parse FILE first and take its exported procedures and\nfunctions as global ones "
    "(repeatable)",
    nullptr};
inline constexpr platform::OptionSpelling kEncodingSpelling = {
    "encoding", 0, "NAME",
    "utf-8 (default), cp1251, or auto (cp1251 for a file that\nis not UTF-8 but reads as "
    "Windows-1251); a converted\nfile is analysed, and digested, as its UTF-8 text",
    "utf-8, cp1251 or auto"};
inline constexpr platform::OptionSpelling kDebugLogSpelling = {
    "debug-log", 0, "PATH", "write the analyzer's debug log to PATH", nullptr};

inline constexpr platform::OptionSpelling kQuietSpelling = {"quiet", 'q', nullptr,
                                                            "print no progress line", nullptr};
inline constexpr platform::OptionSpelling kCommonModuleSpelling = {
    "common-module", 0, "NAME", "register a common module (repeatable)", nullptr};
inline constexpr platform::OptionSpelling k82Spelling = {"82", 0, nullptr,
                                                         "read the modules in 8.2 mode", nullptr};
inline constexpr platform::OptionSpelling kJobsSpelling = {
    "jobs", 'j', "N", "analyse N files at once (default: one per processor)",
    "a number of files from 1 to 4096"};
inline constexpr platform::OptionSpelling kFromJsonSpelling = {
    "from-json", 0, nullptr,
    "the operands are JSON Lines saved by brenn --json (also\nwhen their names end in .json or "
    ".jsonl)",
    nullptr};

/// A count from 1 to `high` written in decimal without leading zeros, at most 4 digits.
bool parseCount(std::string_view text, unsigned high, unsigned& number);

struct ConfigurationOptions {
  /// Module files, folders and, with fromJson or a .json/.jsonl name, saved JSON Lines.
  std::vector<std::string> operands;
  std::vector<std::string> extensions;
  /// Files with one operand a line; "-" is the standard input.
  std::vector<std::string> filesFrom;
  std::vector<std::string> commonModulesFrom;
  std::vector<std::string> commonModules;
  bool is82 = false;
  int32_t contexts = 7;
  bool findStringsAndCalls = true;
  std::vector<std::string> searchFunctions;
  std::vector<std::string> globalsFrom;
  Encoding encoding = Encoding::kUtf8;
  /// One debug log for the whole run, both versions of a diff; empty for none.
  std::string debugLog;
  /// The analyzer's warnings on stderr too, beside the errors, which are always told; one line
  /// per warning text unless `warnings` says otherwise (set only with `diagnostics`).
  bool diagnostics = false;
  std::optional<WarningLines> warnings;
  /// No progress line.
  bool quiet = false;
  /// Files analysed at once; 0 is one per processor.
  unsigned jobs = 0;
  bool fromJson = false;
  bool json = false;
  /// xref only: the picture to write (.dot, .svg or .png), the neighbourhood it shows (an empty
  /// focus given is an error, not the whole graph), its budget of nodes, the modules left out,
  /// and how long dot may lay it out.
  std::string graph;
  std::optional<std::string> focus;
  unsigned depth = 1;
  unsigned maxNodes = 60;
  std::vector<std::string> excluded;
  unsigned graphTimeoutSeconds = 20;
  /// diff only: the kinds of change (bits by configuration::Change) the readable report lists
  /// beside those it always lists, the patch of each code change, and the callers each removed
  /// export or changed signature breaks.
  uint32_t shownChanges = 0;
  bool patch = false;
  bool callers = false;
  /// xref only: the parts of the report --only names ("errors", "warnings", "unused",
  /// "callers"; none: all), the modules it keeps to, and the least severity of a problem that
  /// makes the exit status 1 ("error" or "warning"; empty: none).
  std::vector<std::string> only;
  std::vector<std::string> modules;
  std::string failOn;
  bool help = false;
};

/// Parses the arguments after "xref"; false with a one-line reason.
bool parseXrefOptions(const std::vector<std::string>& args, ConfigurationOptions& options,
                      std::string& error);
/// Parses the arguments after "diff", which must leave two operands; false with a reason.
bool parseDiffOptions(const std::vector<std::string>& args, ConfigurationOptions& options,
                      std::string& error);

std::string xrefUsageText();
std::string diffUsageText();

/// The options of each subcommand as its --help lists them, for the README's tables.
std::vector<platform::OptionSpelling> xrefOptionSpellings();
std::vector<platform::OptionSpelling> diffOptionSpellings();

}  // namespace brenn::cli
