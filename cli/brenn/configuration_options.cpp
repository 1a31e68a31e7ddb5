// The option tables of xref and diff; the rows they share are written once.
#include "cli/brenn/configuration_options.h"

#include <string_view>

#include "platform/option_table.h"

namespace brenn::cli {
namespace {

using Row = platform::Option<ConfigurationOptions>;

bool parseCount(std::string_view text, unsigned high, unsigned& number) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != text.npos ||
      (text.size() > 1 && text[0] == '0'))
    return false;
  number = static_cast<unsigned>(std::stoul(std::string(text)));
  return number >= 1 && number <= high;
}

constexpr Row kExt = {kExtSpelling, [](ConfigurationOptions& o, const std::string& v) {
                        o.extensions.push_back(v);
                        return true;
                      }};
constexpr Row kFilesFrom = {kFilesFromSpelling, [](ConfigurationOptions& o, const std::string& v) {
                              o.filesFrom.push_back(v);
                              return true;
                            }};
constexpr Row kCommonModulesFrom = {kCommonModulesFromSpelling,
                                    [](ConfigurationOptions& o, const std::string& v) {
                                      o.commonModulesFrom.push_back(v);
                                      return true;
                                    }};
constexpr Row kCommonModule = {
    {"common-module", 0, "NAME", "register a common module (repeatable)", nullptr},
    [](ConfigurationOptions& o, const std::string& v) {
      o.commonModules.push_back(v);
      return true;
    }};
constexpr Row k82 = {{"82", 0, nullptr, "read the modules in 8.2 mode", nullptr},
                     [](ConfigurationOptions& o, const std::string&) { return o.is82 = true; }};
constexpr Row kJobs = {
    {"jobs", 'j', "N", "analyse N files at once (default: one per processor)",
     "a number of files from 1 to 4096"},
    [](ConfigurationOptions& o, const std::string& v) { return parseCount(v, 4096, o.jobs); }};
constexpr Row kFromJson = {
    {"from-json", 0, nullptr,
     "the operands are JSON Lines saved by brenn --json (also\nwhen their names end in .json or "
     ".jsonl)",
     nullptr},
    [](ConfigurationOptions& o, const std::string&) { return o.fromJson = true; }};
constexpr Row kJson = {{"json", 0, nullptr, "print JSON Lines instead of readable lines", nullptr},
                       [](ConfigurationOptions& o, const std::string&) { return o.json = true; }};
constexpr Row kGraph = {
    {"graph", 0, "FILE",
     "draw the call graph between modules into FILE: .dot as\ntext, .svg or .png laid out by "
     "Graphviz's dot",
     nullptr},
    [](ConfigurationOptions& o, const std::string& v) {
      o.graph = v;
      return true;
    }};
constexpr Row kFocus = {
    {"focus", 0, "NAME[.PROC]", "draw only the neighbourhood of a module or a procedure", nullptr},
    [](ConfigurationOptions& o, const std::string& v) {
      o.focus = v;
      return true;
    }};
constexpr Row kDepth = {
    {"depth", 0, "N", "the neighbourhood's reach in calls (default 1)", "a number from 1 to 100"},
    [](ConfigurationOptions& o, const std::string& v) { return parseCount(v, 100, o.depth); }};
constexpr Row kMaxNodes = {
    {"max-nodes", 0, "N",
     "draw at most N nodes (default 60); the modules beyond are\nfolded into one node per kind",
     "a number from 1 to 9999"},
    [](ConfigurationOptions& o, const std::string& v) { return parseCount(v, 9999, o.maxNodes); }};
constexpr Row kExclude = {
    {"exclude", 0, "NAME", "leave the module NAME and its calls out of the graph\n(repeatable)",
     nullptr},
    [](ConfigurationOptions& o, const std::string& v) {
      o.excluded.push_back(v);
      return true;
    }};
constexpr Row kGraphTimeout = {
    {"graph-timeout", 0, "N", "end Graphviz's dot after N seconds (default 20)",
     "a number of seconds from 1 to 3600"},
    [](ConfigurationOptions& o, const std::string& v) {
      return parseCount(v, 3600, o.graphTimeoutSeconds);
    }};
constexpr Row kHelp = {{"help", 'h', nullptr, "print this text", nullptr},
                       [](ConfigurationOptions& o, const std::string&) { return o.help = true; }};

constexpr Row kXrefOptions[] = {kExt,          kFilesFrom,    kCommonModulesFrom,
                                kCommonModule, k82,           kJobs,
                                kFromJson,     kJson,         kGraph,
                                kFocus,        kDepth,        kMaxNodes,
                                kExclude,      kGraphTimeout, kHelp};
constexpr Row kDiffOptions[] = {
    kExt, kFilesFrom, kCommonModulesFrom, kCommonModule, k82, kJobs, kFromJson, kJson, kHelp};

}  // namespace

bool parseXrefOptions(const std::vector<std::string>& args, ConfigurationOptions& options,
                      std::string& error) {
  if (!platform::parseOptions(kXrefOptions, args, options, options.operands, error))
    return false;
  if (options.operands.empty() && options.filesFrom.empty() && !options.help) {
    error = "no module file or folder given";
    return false;
  }
  if (options.graph.empty() && options.focus) {
    error = "--focus needs --graph";
    return false;
  }
  if (options.graph.empty() && !options.excluded.empty()) {
    error = "--exclude needs --graph";
    return false;
  }
  return true;
}

bool parseDiffOptions(const std::vector<std::string>& args, ConfigurationOptions& options,
                      std::string& error) {
  if (!platform::parseOptions(kDiffOptions, args, options, options.operands, error))
    return false;
  if (options.operands.size() != 2 && !options.help) {
    error = "diff compares two versions: OLD NEW";
    return false;
  }
  return true;
}

std::vector<platform::OptionSpelling> xrefOptionSpellings() {
  return platform::spellingsOf(kXrefOptions);
}

std::vector<platform::OptionSpelling> diffOptionSpellings() {
  return platform::spellingsOf(kDiffOptions);
}

std::string xrefUsageText() {
  return "Usage: brenn xref [OPTION...] PATH...\n"
         "PATH: module files, folders of them, containers (.cf) or saved JSON Lines.\n"
         "Analyses every module of the configuration with all its common modules registered and\n"
         "resolves each call: the callers of each definition, the calls that reach no exported\n"
         "procedure, the exported procedures nobody calls, and a summary.\n"
         "\n"
         "Options:\n" +
         platform::optionHelp(xrefOptionSpellings()) +
         "\n"
         "Exit status: 0 when every module was analysed, 1 when one was not, 2 on trouble.\n";
}

std::string diffUsageText() {
  return "Usage: brenn diff [OPTION...] OLD NEW\n"
         "Compares two versions of a configuration (two module files, two folders, two containers\n"
         "(.cf), or two saved JSON Lines snapshots): modules added and removed, definitions\n"
         "added, removed, renamed\n"
         "and changed, changes in line ends or white space only told apart.\n"
         "\n"
         "Options:\n" +
         platform::optionHelp(diffOptionSpellings()) +
         "\n"
         "Exit status: 0 when the versions are the same, 1 when they differ, 2 on trouble.\n";
}

}  // namespace brenn::cli
