// The option table of brenn; --help lists its rows in table order.
#include "cli/brenn/options.h"

#include <string_view>

#include "cli/brenn/configuration_options.h"
#include "cli/brenn/report_codes.h"
#include "platform/option_table.h"

namespace brenn::cli {
namespace {

// A number from `low` to `high`, digits only, without leading zeros.
bool parseNumber(std::string_view text, unsigned low, unsigned high, unsigned& number) {
  // The limit of nine digits keeps the value at or below 999999999, so std::stoul cannot throw and
  // the cast to a 32-bit unsigned loses nothing. The digit check also keeps out signs and spaces,
  // which std::stoul would accept. "0" passes, while "", "07" and "-1" are refused with `number`
  // left as it was.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos ||
      (text.size() > 1 && text[0] == '0'))
    return false;
  number = static_cast<unsigned>(std::stoul(std::string(text)));
  // The range is checked after the store: "8" against 0 to 7 leaves 8 in `number` and returns
  // false, so callers must go by the result. With the lower bound of 1 that the jobs row passes,
  // "0" is refused, and the default of one per processor is had only by leaving the option out.
  return number >= low && number <= high;
}

// Returns true so that a row can set its flag and accept the option in one expression; repeating a
// flag changes nothing.
bool setFlag(bool& flag) {
  flag = true;
  return true;
}

// Each row pairs a spelling with a setter that returns whether the value is accepted. Parsing and
// the help text both read this table, so a new row reaches both.
const platform::Option<Options> kOptions[] = {
    {kContextsSpelling,
     [](Options& o, const std::string& v) {
       // Starts at 0 because parseNumber leaves it alone when the text is no number: "x" stores 0
       // and "9" stores 9, both with a false result.
       unsigned contexts = 0;
       const bool valid = parseNumber(v, 0, 7, contexts);
       o.contexts = static_cast<int32_t>(contexts);
       return valid;
     }},
    {kNoCallsSpelling,
     [](Options& o, const std::string&) {
       o.findStringsAndCalls = false;
       return true;
     }},
    {{"82", 0, nullptr, "read the module in 8.2 mode (compilation directives)", nullptr},
     [](Options& o, const std::string&) { return setFlag(o.is82); }},
    {{"common-module", 0, "NAME", "register a common module (repeatable)", nullptr},
     [](Options& o, const std::string& v) {
       // Repeated list options add up in the order given.
       o.commonModules.push_back(v);
       return true;
     }},
    {kCommonModulesFromSpelling,
     [](Options& o, const std::string& v) {
       o.commonModulesFrom.push_back(v);
       return true;
     }},
    {kFilesFromSpelling,
     [](Options& o, const std::string& v) {
       o.filesFrom.push_back(v);
       return true;
     }},
    {kExtSpelling,
     [](Options& o, const std::string& v) {
       o.extensions.push_back(v);
       return true;
     }},
    {kSearchFunctionSpelling,
     [](Options& o, const std::string& v) {
       o.searchFunctions.push_back(v);
       return true;
     }},
    {kGlobalsFromSpelling,
     [](Options& o, const std::string& v) {
       o.globalsFrom.push_back(v);
       return true;
     }},
    {kDebugLogSpelling,
     [](Options& o, const std::string& v) {
       // A single string, unlike the lists: a later --debug-log value replaces an earlier one.
       o.debugLog = v;
       return true;
     }},
    {{"json", 0, nullptr, "print one JSON object per file, on one line", nullptr},
     [](Options& o, const std::string&) { return setFlag(o.json); }},
    {kEncodingSpelling,
     [](Options& o, const std::string& v) { return parseEncoding(v, o.encoding); }},
    {{"diagnostics", 0, nullptr,
      "with --json too, print errors and warnings on stderr as\nFILE:LINE:COLUMN: error: MESSAGE "
      "(without --json they are)",
      nullptr},
     [](Options& o, const std::string&) { return setFlag(o.diagnostics); }},
    {{"warnings", 0, "WHICH",
      "all (one line per warning), grouped (one per warning\ntext, with the count of the others) "
      "or none; grouped\nby default when more than one file is analysed",
      "all, grouped or none"},
     [](Options& o, const std::string& v) {
       // Goes through a local because the field is optional. Assigning it marks the choice as
       // made, even for an unknown word; unset, the default depends on the number of files.
       WarningLines lines = WarningLines::kAll;
       const bool known = parseWarningLines(v, lines);
       o.warnings = lines;
       return known;
     }},
    {{"jobs", 'j', "N",
      "analyse N files at once (default: one per processor);\nthe output is the same as with -j 1",
      "a number of files from 1 to 4096"},
     [](Options& o, const std::string& v) { return parseNumber(v, 1, 4096, o.jobs); }},
    {{"quiet", 'q', nullptr, "print neither the summary line nor the progress", nullptr},
     [](Options& o, const std::string&) { return setFlag(o.quiet); }},
    {{"help", 'h', nullptr, "print this text", nullptr},
     [](Options& o, const std::string&) { return setFlag(o.help); }},
    {{"version", 'V', nullptr, "print the version", nullptr},
     [](Options& o, const std::string&) { return setFlag(o.version); }},
};

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  // Operands go into `options.files`. The setters write straight into `options`, so after a
  // failure it may be partly filled.
  if (!platform::parseOptions(kOptions, args, options, options.files, error))
    return false;
  // A --files-from list counts as input here without being read, and --help or --version needs no
  // file.
  if (options.files.empty() && options.filesFrom.empty() && !options.help && !options.version) {
    error = "no module file given";
    return false;
  }
  return true;
}

std::vector<platform::OptionSpelling> optionSpellings() { return platform::spellingsOf(kOptions); }

std::string usageText() {
  // The option rows come from the table, but the command forms above them and the summary and exit
  // status below are fixed text, to be kept in step by hand.
  return "Usage: brenn [OPTION...] FILE...\n"
         "       brenn xref [OPTION...] PATH...   (brenn xref --help)\n"
         "       brenn diff [OPTION...] OLD NEW   (brenn diff --help)\n"
         "       brenn check [OPTION...] PATH...  (brenn check --help)\n"
         "       brenn show [OPTION...] PATH...   (brenn show --help)\n"
         "       brenn lsp [OPTION...]            (brenn lsp --help)\n"
         "Analyses each module file in order, each with a fresh analyzer; a folder stands for\n"
         "the module files under it, and FILE '-' for the standard input.\n"
         "\n"
         "Options:\n" +
         platform::optionHelp(optionSpellings()) + "\n" + reportCodesHelp() +
         "\n"
         "At the end, stderr gets the line \"N files: P parsed, F failed, W warnings\"; while a "
         "run\n"
         "takes more than a second and stderr is a terminal, one line there shows its progress.\n"
         "\n"
         "Exit status: 0 when every file was parsed, 1 when one was not, 2 on a usage error.\n";
}

}  // namespace brenn::cli
