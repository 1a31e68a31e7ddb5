// The show subcommand: gather the sources as xref does, then list them.
#include "cli/brenn/show_command.h"

#include "cli/brenn/configuration_options.h"
#include "cli/exit_codes.h"
#include "configuration/sources/source_listing.h"

namespace brenn::cli {
namespace {

// Reads the arguments into a ShowOptions, gathers the sources they name and prints one listing of
// them. The table kShowOptions drives the parse, the help text and the spellings given out, so an
// option added there reaches all three. runShow builds the whole listing in a string before it
// writes to `out`, so a failure leaves a message on `err`, nothing on `out`, and the status
// kTrouble.
struct ShowOptions {
  std::vector<std::string> operands;
  std::vector<std::string> extensions;
  bool help = false;
};

using Row = platform::Option<ShowOptions>;

constexpr Row kExt = {kExtSpelling, [](ShowOptions& o, const std::string& v) {
                        o.extensions.push_back(v);
                        return true;
                      }};
// The assignment yields true, so one expression both sets the flag and returns the same result as
// kExt's handler.
constexpr Row kHelp = {{"help", 'h', nullptr, "print this text", nullptr},
                       [](ShowOptions& o, const std::string&) { return o.help = true; }};
constexpr Row kShowOptions[] = {kExt, kHelp};

std::string showUsageText() {
  return "Usage: brenn show [OPTION...] PATH...\n"
         "PATH: containers (.cf), module files or folders of them.\n"
         "Prints every module by its identity, in their identities' order: a line\n"
         "'==== IDENTITY', then the module's text with LF line ends (an interface's calls one\n"
         "a line). As git's textconv for containers it makes their diffs readable.\n"
         "\n"
         "Options:\n" +
         platform::optionHelp(showOptionSpellings()) +
         "\n"
         "Exit status: 0 when every module was listed, 2 on trouble.\n";
}

}  // namespace

std::vector<platform::OptionSpelling> showOptionSpellings() {
  return platform::spellingsOf(kShowOptions);
}

int runShow(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool) {
  ShowOptions options;
  std::string error;
  // Operands are required only without --help: `brenn show --help` goes through, while a bare
  // `brenn show` is a usage error. An empty `error` then stands for the missing operands, as the
  // parse itself had nothing to report.
  if (!platform::parseOptions(kShowOptions, args, options, options.operands, error) ||
      (options.operands.empty() && !options.help)) {
    err << platform::usageError("brenn show",
                                error.empty() ? "no container or folder given" : error);
    return kTrouble;
  }
  if (options.help) {
    out << showUsageText();
    return kAllAnalysed;
  }
  configuration::SourceSettings settings;
  settings.operands = options.operands;
  settings.extensions = options.extensions;
  configuration::ModuleSources sources;
  std::string listing;
  // The || stops at the first failure, so sourceListing runs only on sources that were gathered.
  if (!configuration::gatherSources(settings, sources, error) ||
      !configuration::sourceListing(sources, listing, error)) {
    err << "brenn: " << error << "\n";
    return kTrouble;
  }
  out << listing;
  return kAllAnalysed;
}

}  // namespace brenn::cli
