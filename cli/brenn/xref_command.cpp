// The xref subcommand: gather the modules, resolve the calls, then report and draw.
#include "cli/brenn/xref_command.h"

#include "cli/brenn/configuration_input.h"
#include "cli/brenn/configuration_options.h"
#include "cli/brenn/graph_output.h"
#include "cli/brenn/xref_report.h"
#include "cli/exit_codes.h"
#include "configuration/answers/call_graph.h"
#include "configuration/answers/cross_reference.h"
#include "platform/option_table.h"

namespace brenn::cli {
namespace {

bool allParsed(const std::vector<configuration::ModuleSummary>& modules) {
  for (const configuration::ModuleSummary& module : modules) {
    if (!module.parsed)
      return false;
  }
  return true;
}

bool drawGraph(const ConfigurationOptions& options,
               const std::vector<configuration::ModuleSummary>& modules,
               const configuration::CrossReference& xref, std::ostream& err) {
  std::string dot;
  platform::ErrorText failure;
  const configuration::GraphFocus focus{platform::utf8ToUtf16(options.focus),
                                        static_cast<int32_t>(options.depth)};
  if (!configuration::callGraphDot(modules, xref, focus, dot, failure)) {
    err << "brenn: --focus: " << platform::utf16ToUtf8(failure.text()) << "\n";
    return false;
  }
  std::string error;
  if (!writeGraph(options.graph, dot, error)) {
    err << "brenn: " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace

int runXref(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool errIsTerminal) {
  ConfigurationOptions options;
  std::string error;
  if (!parseXrefOptions(args, options, error)) {
    err << platform::usageError("brenn xref", error);
    return kTrouble;
  }
  if (options.help) {
    out << xrefUsageText();
    return kAllAnalysed;
  }
  std::vector<configuration::ModuleSummary> modules;
  if (!loadConfiguration(options.operands, options, errIsTerminal, modules, err))
    return kTrouble;
  const configuration::CrossReference xref = configuration::crossReference(modules);
  if (options.json)
    writeXrefJson(out, modules, xref);
  else
    writeXrefText(out, modules, xref);
  if (!options.graph.empty() && !drawGraph(options, modules, xref, err))
    return kTrouble;
  return allParsed(modules) ? kAllAnalysed : kSomeNotAnalysed;
}

}  // namespace brenn::cli
