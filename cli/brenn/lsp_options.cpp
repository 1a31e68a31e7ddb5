// The option table of brenn lsp.
#include "cli/brenn/lsp_options.h"

#include "cli/brenn/configuration_options.h"

namespace brenn::cli {
namespace {

using Row = platform::Option<LspOptions>;

constexpr Row kLspOptions[] = {
    {{"log", 0, "FILE", "write the log to FILE instead of the standard error", nullptr},
     [](LspOptions& o, const std::string& v) {
       // An empty name is refused, because runLsp takes an empty `log` as the standard error and
       // would ignore the option without a word.
       o.log = v;
       return !v.empty();
     }},
    // Clients that can talk over sockets or pipes too say which they chose; the standard input
    // and output are this server's only way, so the option only confirms it.
    {{"stdio", 0, nullptr,
      "talk over the standard input and output (the only way; for clients that say so)", nullptr},
     [](LspOptions&, const std::string&) { return true; }},
    {{"82", 0, nullptr, "read the modules in 8.2 mode", nullptr},
     [](LspOptions& o, const std::string&) { return o.is82 = true; }},
    {kContextsSpelling,
     [](LspOptions& o, const std::string& v) {
       // Takes exactly one character: "5" gives 5, "8" gives 8 and is refused by the range, a
       // letter lands far above 7, and "12" or an empty value gives -1.
       o.contexts = v.size() == 1 ? v[0] - '0' : -1;
       return o.contexts >= 0 && o.contexts <= 7;
     }},
    {{"jobs", 'j', "N", "analyse N files at once (default: one per processor)",
      "a number of files from 1 to 4096"},
     [](LspOptions& o, const std::string& v) {
       // The checks run before std::stoul, which throws on text without digits and on numbers too
       // large for it. Four digits at most still let 5000 through, which the range below refuses;
       // "0" and "08" become 0 and are refused as well.
       const bool digits = !v.empty() && v.size() <= 4 &&
                           v.find_first_not_of("0123456789") == v.npos && v[0] != '0';
       o.jobs = digits ? static_cast<unsigned>(std::stoul(v)) : 0;
       return o.jobs >= 1 && o.jobs <= 4096;
     }},
    {{"cache", 0, "DIR",
      "keep the index cache of each workspace in DIR (default: the user's cache folder)", nullptr},
     [](LspOptions& o, const std::string& v) {
       o.cache = v;
       return !v.empty();
     }},
    {{"no-cache", 0, nullptr, "keep no index cache: analyse every module at every start", nullptr},
     [](LspOptions& o, const std::string&) { return o.noCache = true; }},
    {{"verbose", 0, nullptr, "log each request's method, answer size and time", nullptr},
     [](LspOptions& o, const std::string&) { return o.verbose = true; }},
    {{"help", 0, nullptr, "print this help and exit", nullptr},
     [](LspOptions& o, const std::string&) { return o.help = true; }},
};

}  // namespace

// The table's functions write straight into `options`, so after a false return it may be half
// filled and must not be used: a refused number of jobs leaves 0, which otherwise means one per
// processor.
bool parseLspOptions(const std::vector<std::string>& args, LspOptions& options,
                     std::string& error) {
  std::vector<std::string> operands;
  if (!platform::parseOptions(kLspOptions, args, options, operands, error))
    return false;
  // Only the first operand is named in the message: for "src lib" it speaks of 'src'.
  if (!operands.empty()) {
    error = "lsp takes its workspace from the client, not '" + operands[0] + "'";
    return false;
  }
  return true;
}

// The list of options is made from the same table that parses them, so a new row shows up in the
// help by itself.
std::string lspUsageText() {
  return "Usage: brenn lsp [OPTION...]\n"
         "Serves the Language Server Protocol on the standard input and output for the workspace\n"
         "folder the client names, a configuration exported to files: symbols, definitions,\n"
         "references, the call hierarchy and hover, from one analysis of every module.\n"
         "\n"
         "Options:\n" +
         platform::optionHelp(lspOptionSpellings()) +
         "\n"
         "Exit status: 0 when the client said exit after shutdown, 1 otherwise, 2 on trouble.\n";
}

std::vector<platform::OptionSpelling> lspOptionSpellings() {
  return platform::spellingsOf(kLspOptions);
}

}  // namespace brenn::cli
