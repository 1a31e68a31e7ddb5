// The option tables of xref and diff; the rows they share are written once.
#include "cli/brenn/configuration_options.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "configuration/answers/version_diff.h"
#include "platform/option_table.h"

namespace brenn::cli {
namespace {

using Row = platform::Option<ConfigurationOptions>;

// Turns the arguments of xref and diff into a ConfigurationOptions and builds their usage texts.
// Each row pairs a spelling with a setter that stores the value and returns whether it is
// acceptable. The rows are gathered into one table per subcommand, and that table feeds both the
// parser and the help, so a row is added to or dropped from both at once. Parsing has two stages:
// platform::parseOptions applies the rows and fills the operands, then the checks that involve
// several options run on the finished result, so the order of options on the command line does not
// matter to them.
constexpr Row kExt = {kExtSpelling, [](ConfigurationOptions& o, const std::string& v) {
                        o.extensions.push_back(v);
                        return true;
                      }};
constexpr Row kFilesFrom = {kFilesFromSpelling, [](ConfigurationOptions& o, const std::string& v) {
                              // Only the name is recorded here; parseXrefOptions later accepts a
                              // non-empty filesFrom in place of operands.
                              o.filesFrom.push_back(v);
                              return true;
                            }};
constexpr Row kCommonModulesFrom = {kCommonModulesFromSpelling,
                                    [](ConfigurationOptions& o, const std::string& v) {
                                      o.commonModulesFrom.push_back(v);
                                      return true;
                                    }};
constexpr Row kCommonModule = {kCommonModuleSpelling,
                               [](ConfigurationOptions& o, const std::string& v) {
                                 o.commonModules.push_back(v);
                                 return true;
                               }};
// The assignment yields true, so one expression both sets the flag and reports success; the other
// switches that turn a flag on use the same form.
constexpr Row k82 = {k82Spelling,
                     [](ConfigurationOptions& o, const std::string&) { return o.is82 = true; }};
constexpr Row kContexts = {kContextsSpelling, [](ConfigurationOptions& o, const std::string& v) {
                             // Exactly one character is taken, so "7" gives 7, while "12" and an
                             // empty value give -1. A character other than a digit lands outside 0
                             // to 7 as well, and the range test below refuses it. The field is
                             // written before the test, so it holds a meaningless number after a
                             // refusal.
                             o.contexts = v.size() == 1 ? v[0] - '0' : -1;
                             return o.contexts >= 0 && o.contexts <= 7;
                           }};
constexpr Row kNoCalls = {kNoCallsSpelling, [](ConfigurationOptions& o, const std::string&) {
                            // This switch clears a flag that starts as true, so returning the
                            // assignment itself would report failure; hence the separate return.
                            o.findStringsAndCalls = false;
                            return true;
                          }};
constexpr Row kSearchFunction = {kSearchFunctionSpelling,
                                 [](ConfigurationOptions& o, const std::string& v) {
                                   o.searchFunctions.push_back(v);
                                   return true;
                                 }};
constexpr Row kGlobalsFrom = {kGlobalsFromSpelling,
                              [](ConfigurationOptions& o, const std::string& v) {
                                o.globalsFrom.push_back(v);
                                return true;
                              }};
constexpr Row kEncoding = {kEncodingSpelling, [](ConfigurationOptions& o, const std::string& v) {
                             // The setter's result is parseEncoding's, so a name it does not
                             // accept is refused like any other bad value.
                             return parseEncoding(v, o.encoding);
                           }};
constexpr Row kDebugLog = {kDebugLogSpelling, [](ConfigurationOptions& o, const std::string& v) {
                             o.debugLog = v;
                             return true;
                           }};
constexpr Row kDiagnostics = {
    {"diagnostics", 0, nullptr,
     "print the analyzer's warnings on stderr too, beside the\nerrors: one line per warning "
     "text, with the count of the\nothers",
     nullptr},
    [](ConfigurationOptions& o, const std::string&) { return o.diagnostics = true; }};
constexpr Row kWarnings = {{"warnings", 0, "WHICH",
                            "with --diagnostics: all (one line per warning), grouped\n(one per "
                            "warning text, the default) or none",
                            "all, grouped or none"},
                           [](ConfigurationOptions& o, const std::string& v) {
                             // parseWarningLines fills a plain WarningLines, while the option is a
                             // std::optional, so the value passes through a local.
                             WarningLines lines = WarningLines::kGrouped;
                             const bool known = parseWarningLines(v, lines);
                             // Storing a value is what marks --warnings as given;
                             // analysisOptionsFit tests for that and not for which value it is.
                             o.warnings = lines;
                             return known;
                           }};
constexpr Row kQuiet = {kQuietSpelling,
                        [](ConfigurationOptions& o, const std::string&) { return o.quiet = true; }};
constexpr Row kJobs = {kJobsSpelling, [](ConfigurationOptions& o, const std::string& v) {
                         // parseCount refuses 0, so the default 0, one job per processor, can be
                         // had only by leaving the option out.
                         return parseCount(v, 4096, o.jobs);
                       }};
constexpr Row kFromJson = {kFromJsonSpelling, [](ConfigurationOptions& o, const std::string&) {
                             return o.fromJson = true;
                           }};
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
      // Assigning makes the optional hold a value even when v is empty, which keeps an empty focus
      // distinct from no focus at all.
      o.focus = v;
      return true;
    }};
constexpr Row kDepth = {
    {"depth", 0, "N", "the neighbourhood's reach in calls (default 1)", "a number from 1 to 100"},
    [](ConfigurationOptions& o, const std::string& v) { return parseCount(v, 100, o.depth); }};
// The limit of 9999 is also the largest number parseCount can read, since it takes at most four
// digits.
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
// The kinds --show names, as the JSON codes them but for "code", and "all".
bool parseShownChanges(const std::string& list, uint32_t& shown) {
  using configuration::Change;
  // Each name stands for one Change, whose numeric value is the position of its bit in the mask.
  // "all" is not in the table because it sets the whole mask and not a single bit.
  static constexpr std::pair<const char*, Change> kNames[] = {
      {"code", Change::Changed},    {"comments", Change::Comments}, {"layout", Change::Layout},
      {"renamed", Change::Renamed}, {"moved", Change::Moved},       {"added", Change::Added},
      {"removed", Change::Removed}};
  size_t begin = 0;
  // The test is <= so that an empty last item is still looked at: for "code," begin reaches 5, the
  // size, the name is empty and the list is refused. An empty list is refused in the same way.
  while (begin <= list.size()) {
    // Without a further comma, find gives npos and min turns it into the size. For
    // "comments,layout" the items end at 8 and 15, and begin then becomes 16, past the size of 15,
    // which ends the loop.
    const size_t end = std::min(list.find(',', begin), list.size());
    const std::string name = list.substr(begin, end - begin);
    const auto found = std::find_if(std::begin(kNames), std::end(kNames),
                                    [&](const auto& kind) { return name == kind.first; });
    // Bits are only ever added, so a repeated kind is harmless, several --show options add up, and
    // a name after "all" takes nothing away. Kinds read before an unknown name stay set although
    // the result is false.
    if (name == "all")
      shown = ~uint32_t{0};
    else if (found != std::end(kNames))
      shown |= uint32_t{1} << static_cast<int>(found->second);
    else
      return false;
    begin = end + 1;
  }
  return true;
}

// A comma-separated list of the report's parts, each named once at most.
bool parseParts(const std::string& list, std::vector<std::string>& parts) {
  static constexpr std::string_view kParts[] = {"errors", "warnings", "unused", "callers"};
  size_t begin = 0;
  // The list is walked as in parseShownChanges, so an empty list, a trailing comma and a doubled
  // comma each produce an empty part, which is refused.
  while (begin <= list.size()) {
    const size_t comma = std::min(list.find(',', begin), list.size());
    const std::string part = list.substr(begin, comma - begin);
    // The duplicate test searches the caller's vector, so anything already in it counts as named.
    // It must therefore be empty at the start for the test to cover this list alone:
    // "errors,errors" fails at its second item, with "errors" left in the vector.
    if (std::find(std::begin(kParts), std::end(kParts), part) == std::end(kParts) ||
        std::find(parts.begin(), parts.end(), part) != parts.end())
      return false;
    parts.push_back(part);
    begin = comma + 1;
  }
  return true;
}

constexpr Row kShow = {
    {"show", 0, "KINDS",
     "also list the kinds of change the report folds into counts:\ncomments, layout (or all; "
     "comma-separated)",
     "kinds among code, comments, layout, renamed, moved, added, removed, all"},
    [](ConfigurationOptions& o, const std::string& v) {
      return parseShownChanges(v, o.shownChanges);
    }};
constexpr Row kPatch = {
    {"patch", 0, nullptr, "show each code change as a unified diff of its definition", nullptr},
    [](ConfigurationOptions& o, const std::string&) { return o.patch = true; }};
constexpr Row kCallers = {
    {"callers", 0, nullptr,
     "list the callers in NEW of each removed export or changed\nsignature, which the change "
     "breaks",
     nullptr},
    [](ConfigurationOptions& o, const std::string&) { return o.callers = true; }};
constexpr Row kOnly = {{"only", 0, "LIST",
                        "report only these parts, in this order whatever LIST's:\n"
                        "errors,warnings,unused,callers (the summary line always)",
                        "a comma-separated list of errors, warnings, unused and callers"},
                       [](ConfigurationOptions& o, const std::string& v) {
                         // A second --only replaces the first. Without the clear, parseParts would
                         // take the parts of the earlier list for duplicates and refuse them.
                         o.only.clear();
                         return parseParts(v, o.only);
                       }};
constexpr Row kModule = {{"module", 0, "NAME",
                          "report only on the module NAME, named in full\n"
                          "(CommonModules.Склад) or shorter (Склад) (repeatable)",
                          nullptr},
                         [](ConfigurationOptions& o, const std::string& v) {
                           o.modules.push_back(v);
                           return true;
                         }};
constexpr Row kFailOn = {{"fail-on", 0, "SEVERITY",
                          "exit with 1 when the modules reported on have an\n"
                          "error (error) or an error or a warning (warning)",
                          "error or warning"},
                         [](ConfigurationOptions& o, const std::string& v) {
                           // The value is stored before it is checked, so failOn can be relied on
                           // only when parsing succeeded; it is then "error", "warning" or, if the
                           // option was not given, empty.
                           o.failOn = v;
                           return v == "error" || v == "warning";
                         }};
constexpr Row kHelp = {{"help", 'h', nullptr, "print this text", nullptr},
                       [](ConfigurationOptions& o, const std::string&) { return o.help = true; }};

// Fields whose rows appear in only one table keep their defaults under the other subcommand: xref
// alone has the graph rows, --only, --module and --fail-on, while diff alone has --show, --patch
// and --callers.
constexpr Row kXrefOptions[] = {kContexts,
                                kNoCalls,
                                k82,
                                kCommonModule,
                                kCommonModulesFrom,
                                kFilesFrom,
                                kExt,
                                kSearchFunction,
                                kGlobalsFrom,
                                kEncoding,
                                kDebugLog,
                                kDiagnostics,
                                kWarnings,
                                kJobs,
                                kQuiet,
                                kFromJson,
                                kJson,
                                kOnly,
                                kModule,
                                kFailOn,
                                kGraph,
                                kFocus,
                                kDepth,
                                kMaxNodes,
                                kExclude,
                                kGraphTimeout,
                                kHelp};
constexpr Row kDiffOptions[] = {kContexts,
                                kNoCalls,
                                k82,
                                kCommonModule,
                                kCommonModulesFrom,
                                kFilesFrom,
                                kExt,
                                kSearchFunction,
                                kGlobalsFrom,
                                kEncoding,
                                kDebugLog,
                                kDiagnostics,
                                kWarnings,
                                kJobs,
                                kQuiet,
                                kFromJson,
                                kJson,
                                kShow,
                                kPatch,
                                kCallers,
                                kHelp};

// The checks both subcommands make of the options that set up the analysis.
bool analysisOptionsFit(const ConfigurationOptions& options, std::string& error) {
  // This runs after all arguments have been read, so --warnings may come before --diagnostics.
  if (options.warnings && !options.diagnostics) {
    error = "--warnings needs --diagnostics";
    return false;
  }
  return true;
}

}  // namespace

bool parseCount(std::string_view text, unsigned high, unsigned& number) {
  // These tests guard the conversion below: std::stoul throws on text without digits and would
  // accept leading spaces or a sign, and four digits cannot overflow. "007" is refused for its
  // leading zero, while a lone "0" gets through to the range test.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != text.npos ||
      (text.size() > 1 && text[0] == '0'))
    return false;
  // The result is written before the range test, so number changes even when the count is refused:
  // "0" leaves 0 in it.
  number = static_cast<unsigned>(std::stoul(std::string(text)));
  return number >= 1 && number <= high;
}

bool parseXrefOptions(const std::vector<std::string>& args, ConfigurationOptions& options,
                      std::string& error) {
  // The short circuit keeps the first reason: when parseOptions fails, analysisOptionsFit does not
  // run and cannot overwrite error.
  if (!platform::parseOptions(kXrefOptions, args, options, options.operands, error) ||
      !analysisOptionsFit(options, error))
    return false;
  // A --files-from is enough without operands, since the paths may all come from there, and --help
  // needs neither.
  if (options.operands.empty() && options.filesFrom.empty() && !options.help) {
    error = "no module file or folder given";
    return false;
  }
  // The optional is tested for presence and not for content, so even an empty --focus needs a
  // graph. An empty --graph counts as none. The depth, node and timeout options are not tested
  // here, because their fields start at usable defaults that do not show whether the option was
  // given.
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
  if (!platform::parseOptions(kDiffOptions, args, options, options.operands, error) ||
      !analysisOptionsFit(options, error))
    return false;
  // runDiff indexes operands 0 and 1 without checking again, so exactly two must be ensured here.
  // Unlike in xref, --files-from does not stand in for an operand. With --help the count may be
  // anything, as runDiff prints the usage and returns before it touches them.
  if (options.operands.size() != 2 && !options.help) {
    error = "diff compares two versions: OLD NEW";
    return false;
  }
  return true;
}

std::vector<platform::OptionSpelling> xrefOptionSpellings() {
  // xrefUsageText builds its option list from this same result, so other callers see the options
  // that --help shows.
  return platform::spellingsOf(kXrefOptions);
}

std::vector<platform::OptionSpelling> diffOptionSpellings() {
  return platform::spellingsOf(kDiffOptions);
}

std::string xrefUsageText() {
  // Adjacent literals join at compile time, and the std::string from optionHelp makes each + a
  // string concatenation. The exit statuses are plain text here and must be kept in step with what
  // the command returns.
  return "Usage: brenn xref [OPTION...] PATH...\n"
         "PATH: module files, folders of them, containers (.cf) or saved JSON Lines.\n"
         "Analyses every module of the configuration with all its common modules registered and\n"
         "resolves each call, also those through a common module named by a string\n"
         "(ОбщегоНазначения.ОбщийМодуль(\"Склад\")): the errors (calls that fail when their line\n"
         "runs), the warnings (names that may be variables or form attributes, modules reached by\n"
         "name that are missing), the exported procedures nobody calls or only their own module,\n"
         "each definition with its callers, and a summary.\n"
         "\n"
         "Options:\n" +
         platform::optionHelp(xrefOptionSpellings()) +
         "\n"
         "Exit status: 0 when every module was analysed, 1 when one was not or --fail-on found\n"
         "a problem, 2 on trouble.\n";
}

std::string diffUsageText() {
  return "Usage: brenn diff [OPTION...] OLD NEW\n"
         "Compares two versions of a configuration (two module files, two folders, two containers\n"
         "(.cf), or two saved JSON Lines snapshots): modules and definitions whose code changed,\n"
         "added, removed, renamed and moved ones first, exports and changed signatures marked;\n"
         "those that changed only in comments or in white space are counted.\n"
         "\n"
         "Options:\n" +
         platform::optionHelp(diffOptionSpellings()) +
         "\n"
         "Exit status: 0 when the versions are the same, 1 when they differ, 2 on trouble.\n";
}

}  // namespace brenn::cli
