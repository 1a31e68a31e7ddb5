// The option table of brenn check; the rows that say where modules come from are spelled as
// xref's.
#include "cli/brenn/check_options.h"

namespace brenn::cli {
namespace {

using Row = platform::Option<CheckOptions>;

// Turns the arguments of brenn check into a CheckOptions and builds its help text. Each row pairs
// an option's spelling with a function that stores the value and returns whether it is acceptable.
// The rows are gathered in kCheckOptions, which parseCheckOptions hands to the platform parser and
// checkOptionSpellings to the help, so both work from one table. Checks that need the whole
// command line run in parseCheckOptions after the parser has succeeded. checkUsageText joins fixed
// text with the rule list from ruleHelp and the option list.
constexpr Row kExt = {kExtSpelling, [](CheckOptions& o, const std::string& v) {
                        o.sources.extensions.push_back(v);
                        return true;
                      }};
constexpr Row kFilesFrom = {kFilesFromSpelling, [](CheckOptions& o, const std::string& v) {
                              o.sources.filesFrom.push_back(v);
                              return true;
                            }};
constexpr Row kCommonModulesFrom = {kCommonModulesFromSpelling,
                                    [](CheckOptions& o, const std::string& v) {
                                      o.sources.commonModulesFrom.push_back(v);
                                      return true;
                                    }};
constexpr Row kCommonModule = {kCommonModuleSpelling, [](CheckOptions& o, const std::string& v) {
                                 o.sources.commonModules.push_back(v);
                                 return true;
                               }};
// The assignment is also the returned value, so the switch is set and accepted in one expression.
// The other rows that return an assignment work the same way.
constexpr Row k82 = {k82Spelling,
                     [](CheckOptions& o, const std::string&) { return o.sources.is82 = true; }};
constexpr Row kJobs = {kJobsSpelling, [](CheckOptions& o, const std::string& v) {
                         return parseCount(v, 4096, o.sources.jobs);
                       }};
constexpr Row kFromJson = {kFromJsonSpelling, [](CheckOptions& o, const std::string&) {
                             return o.sources.fromJson = true;
                           }};
constexpr Row kContexts = {kContextsSpelling, [](CheckOptions& o, const std::string& v) {
                             // Only a single character can be a digit here: "5" gives 5, while
                             // "12" and an empty value give -1. A character such as 'x' gives 72,
                             // so the range test on the next line rejects it too.
                             o.sources.contexts = v.size() == 1 ? v[0] - '0' : -1;
                             return o.sources.contexts >= 0 && o.sources.contexts <= 7;
                           }};
constexpr Row kNoCalls = {kNoCallsSpelling, [](CheckOptions& o, const std::string&) {
                            // This switch clears a field instead of setting one, so it cannot
                            // return its assignment: that would be false, which means a rejected
                            // value.
                            o.sources.findStringsAndCalls = false;
                            return true;
                          }};
constexpr Row kSearchFunction = {kSearchFunctionSpelling,
                                 [](CheckOptions& o, const std::string& v) {
                                   o.sources.searchFunctions.push_back(v);
                                   return true;
                                 }};
constexpr Row kGlobalsFrom = {kGlobalsFromSpelling, [](CheckOptions& o, const std::string& v) {
                                o.sources.globalsFrom.push_back(v);
                                return true;
                              }};
constexpr Row kEncoding = {kEncodingSpelling, [](CheckOptions& o, const std::string& v) {
                             return parseEncoding(v, o.sources.encoding);
                           }};
constexpr Row kQuiet = {kQuietSpelling,
                        [](CheckOptions& o, const std::string&) { return o.sources.quiet = true; }};
constexpr Row kFormat = {
    {"format", 0, "FORMAT",
     "print the problems as text (default), json (JSON Lines)\nor sarif (SARIF 2.1.0)",
     "text, json or sarif"},
    [](CheckOptions& o, const std::string& v) {
      // The match is exact and case-sensitive, so "JSON" is rejected and the format chosen earlier
      // stays.
      if (v == "text")
        o.format = CheckFormat::Text;
      else if (v == "json")
        o.format = CheckFormat::Json;
      else if (v == "sarif")
        o.format = CheckFormat::Sarif;
      else
        return false;
      return true;
    }};
constexpr Row kRules = {
    {"rules", 0, "CHANGES",
     "turn rules on (+RULE) or off (-RULE), several separated\nby commas; unused-export is off "
     "unless asked (repeatable)",
     nullptr},
    [](CheckOptions& o, const std::string& v) {
      std::string error;
      // apply stands first in the condition so that it runs for each --rules value, even after one
      // has failed. Only the first failure's text is kept; later ones are dropped.
      if (!o.rules.apply(v, error) && o.rulesError.empty())
        o.rulesError = "--rules=" + v + ": " + error;
      // True is returned even for a wrong value: the reason is in rulesError, and
      // parseCheckOptions turns it into the failure. That is why this row has no text describing
      // its accepted values.
      return true;
    }};
constexpr Row kBaseline = {
    {"baseline", 0, "FILE", "leave out the problems whose fingerprints FILE holds", nullptr},
    [](CheckOptions& o, const std::string& v) {
      // Assignment rather than push_back: a later value replaces an earlier one. The same holds
      // for the other options that take one file or folder.
      o.baseline = v;
      return true;
    }};
constexpr Row kWriteBaseline = {
    {"write-baseline", 0, "FILE",
     "write the fingerprints of the problems found into FILE,\nsorted, one a line", nullptr},
    [](CheckOptions& o, const std::string& v) {
      o.writeBaseline = v;
      return true;
    }};
constexpr Row kSince = {
    {"since", 0, "OLD",
     "report only the problems that OLD (a folder, a container\nor saved JSON Lines) did not have",
     nullptr},
    [](CheckOptions& o, const std::string& v) {
      o.since = v;
      return true;
    }};
constexpr Row kChangedOnly = {
    {"changed-only", 0, "FILE",
     "report only on the files FILE lists one a line, as git\ndiff --name-only prints them "
     "('-': standard input)",
     nullptr},
    [](CheckOptions& o, const std::string& v) {
      o.changedOnly = v;
      return true;
    }};
constexpr Row kFailOn = {
    {"fail-on", 0, "LEVEL", "exit 1 on problems of LEVEL or worse: error (default) or\nwarning",
     "error or warning"},
    [](CheckOptions& o, const std::string& v) {
      // Both words are checked before the conversion below, which would otherwise take any word
      // but "error" as Warning.
      if (v != "error" && v != "warning")
        return false;
      o.failOn = v == "error" ? configuration::Level::Error : configuration::Level::Warning;
      return true;
    }};
constexpr Row kMaxResults = {
    {"max-results", 0, "N", "report at most N problems (default 25000)",
     "a number from 1 to 999999999"},
    [](CheckOptions& o, const std::string& v) {
      // The emptiness test comes first because v[0] is read last. Nine digits at most keep the
      // value within a 32-bit unsigned and keep stoul from throwing; "1000000000" is rejected for
      // its length. Refusing a leading zero rules out 0 itself and also forms such as "007".
      if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != v.npos || v[0] == '0')
        return false;
      o.maxResults = static_cast<unsigned>(std::stoul(v));
      return true;
    }};
constexpr Row kHelp = {{"help", 'h', nullptr, "print this text", nullptr},
                       [](CheckOptions& o, const std::string&) { return o.help = true; }};

// A new row must be listed here as well as declared above; otherwise it is neither parsed nor
// shown in the help.
constexpr Row kCheckOptions[] = {kContexts,          kNoCalls,   k82,          kCommonModule,
                                 kCommonModulesFrom, kFilesFrom, kExt,         kSearchFunction,
                                 kGlobalsFrom,       kEncoding,  kJobs,        kQuiet,
                                 kFromJson,          kFormat,    kRules,       kBaseline,
                                 kWriteBaseline,     kSince,     kChangedOnly, kFailOn,
                                 kMaxResults,        kHelp};

// The rules as --help lists them: the id, then the level and the description wrapped at 80
// columns under one another.
std::string ruleHelp() {
  // The descriptions start at column 22, which leaves 80 - 22 = 58 columns for their text. A rule
  // id has 20 columns after its two leading spaces.
  constexpr size_t kIndent = 22;
  constexpr size_t kWidth = 80;
  std::string help;
  for (const configuration::RuleRow& row : configuration::ruleRows()) {
    std::string line = "  " + std::string(row.id);
    // resize pads a short id with spaces but would also cut a longer one, so a longer id needs a
    // larger kIndent.
    line.resize(kIndent, ' ');
    const std::string text = std::string(levelWord(row.level)) +
                             (row.onByDefault ? "" : ", off by default") + ": " + row.description;
    size_t begin = 0;
    while (begin < text.size()) {
      size_t end = text.size();
      // A rest of up to 58 characters goes out whole. A longer one is cut at the last space at or
      // before begin + 58; a space exactly there still gives a full piece of 58 characters and a
      // line of 80.
      if (end - begin > kWidth - kIndent)
        end = text.rfind(' ', begin + kWidth - kIndent);
      help += line + text.substr(begin, end - begin) + "\n";
      // After the first piece the id gives way to blanks, so the following lines align under the
      // description.
      line.assign(kIndent, ' ');
      // Skips the space the line was broken at. After the last piece, begin is one past the text's
      // size, which ends the loop.
      begin = end + 1;
    }
  }
  return help;
}

}  // namespace

// The parser fills options directly, so after a false result it may hold part of the arguments,
// and only error should be used. Operands go to the list inside sources, next to the options that
// name further inputs.
bool parseCheckOptions(const std::vector<std::string>& args, CheckOptions& options,
                       std::string& error) {
  if (!platform::parseOptions(kCheckOptions, args, options, options.sources.operands, error))
    return false;
  // Tested before the missing input, so a wrong --rules value is what gets reported when both
  // apply, and --help does not excuse it.
  if (!options.rulesError.empty()) {
    error = options.rulesError;
    return false;
  }
  // A list given by --files-from counts as input even without operands. Common modules or globals
  // alone do not, and --help needs no input.
  if (options.sources.operands.empty() && options.sources.filesFrom.empty() && !options.help) {
    error = "no module file or folder given";
    return false;
  }
  return true;
}

std::vector<platform::OptionSpelling> checkOptionSpellings() {
  return platform::spellingsOf(kCheckOptions);
}

// The rule and option lists are generated from their tables, so changes there show up by
// themselves. The exit statuses and the output forms are written by hand here and must be kept in
// step with the command.
std::string checkUsageText() {
  return "Usage: brenn check [OPTION...] PATH...\n"
         "PATH: module files, folders of them, containers (.cf) or saved JSON Lines.\n"
         "Resolves every call of the configuration, as xref does, and reports the problems:\n"
         "text lines FILE:LINE:COLUMN: error|warning: MESSAGE [RULE], JSON Lines or SARIF.\n"
         "A comment '// brenn: ignore RULE' silences RULE on its line and the next.\n"
         "\n"
         "Rules:\n" +
         ruleHelp() +
         "\n"
         "Options:\n" +
         platform::optionHelp(checkOptionSpellings()) +
         "\n"
         "Exit status: 0 when no problem of the --fail-on level was found, 1 when one was\n"
         "(a module that cannot be parsed is one), 2 when the inputs could not be checked.\n";
}

}  // namespace brenn::cli
