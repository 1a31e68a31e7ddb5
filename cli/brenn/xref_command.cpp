// The xref subcommand: gather the modules, resolve the calls, then report and draw.
#include "cli/brenn/xref_command.h"

#include <algorithm>

#include "cli/brenn/configuration_input.h"
#include "cli/brenn/configuration_options.h"
#include "cli/brenn/graph_output.h"
#include "cli/brenn/xref_report.h"
#include "cli/exit_codes.h"
#include "configuration/answers/call_graph.h"
#include "configuration/answers/call_graph_dot.h"
#include "configuration/answers/cross_reference.h"
#include "platform/option_table.h"
#include "platform/parallel_runner.h"

namespace brenn::cli {
namespace {

// The focus and the modules left out, as the options name them; false with a message naming
// the option.
bool selectGraph(const ConfigurationOptions& options,
                 const std::vector<configuration::ModuleSummary>& modules,
                 configuration::GraphSelection& selection, std::ostream& err) {
  // When this returns false, `selection` may already be partly filled, so the caller must not draw
  // from it.
  platform::ErrorText failure;
  selection.depth = static_cast<int32_t>(options.depth);
  selection.maxNodes = static_cast<int32_t>(options.maxNodes);
  if (options.focus) {
    configuration::GraphPoint focus;
    if (!configuration::findGraphPoint(modules, platform::utf8ToUtf16(*options.focus), focus,
                                       failure)) {
      err << "brenn: --focus=" << *options.focus << ": " << platform::utf16ToUtf8(failure.text())
          << "\n";
      return false;
    }
    selection.focus = std::move(focus);
  }
  for (const std::string& name : options.excluded) {
    configuration::GraphPoint excluded;
    const bool found =
        configuration::findGraphPoint(modules, platform::utf8ToUtf16(name), excluded, failure);
    // A name can be found and still be refused, when it leads to a procedure. The reason is put
    // into `failure` here so that both kinds of refusal print through the same message below.
    if (found && !excluded.procedure.empty())
      failure.fail(u"a module is left out, not a procedure");
    if (!found || !excluded.procedure.empty()) {
      err << "brenn: --exclude=" << name << ": " << platform::utf16ToUtf8(failure.text()) << "\n";
      return false;
    }
    // One name can stand for several modules, and the names add up, so the modules of each are
    // appended to those before.
    selection.excluded.insert(selection.excluded.end(), excluded.modules.begin(),
                              excluded.modules.end());
  }
  return true;
}

// Runs selection, call graph, DOT text and output in turn; whichever step fails, its message is on
// `err` before false comes back. A wrong --focus or --exclude stops here before writeGraph is
// called, so no graph is written for it.
bool drawGraph(const ConfigurationOptions& options,
               const std::vector<configuration::ModuleSummary>& modules,
               const configuration::CrossReference& xref, std::ostream& err) {
  configuration::GraphSelection selection;
  if (!selectGraph(options, modules, selection, err))
    return false;
  const std::string dot =
      configuration::callGraphDot(configuration::callGraph(modules, xref, selection));
  std::string error;
  if (writeGraph(options.graph, dot, std::chrono::seconds(options.graphTimeoutSeconds), error))
    return true;
  err << "brenn: " << error << "\n";
  return false;
}

XrefSelection selectionOf(const ConfigurationOptions& options) {
  XrefSelection selection;
  // With no parts named, the four flags keep the defaults of XrefSelection. Once some are named,
  // each flag is set from the list: "unused" alone turns `unused` on and the other three off.
  if (!options.only.empty()) {
    const auto named = [&](const char* part) {
      return std::find(options.only.begin(), options.only.end(), part) != options.only.end();
    };
    selection.errors = named("errors");
    selection.warnings = named("warnings");
    selection.unused = named("unused");
    selection.callers = named("callers");
  }
  for (const std::string& name : options.modules)
    selection.modules.push_back(platform::utf8ToUtf16(name));
  return selection;
}

// --fail-on: whether the modules reported on have a problem of that severity or a worse one.
bool failsOn(const ConfigurationOptions& options, const XrefSelection& selection,
             const std::vector<configuration::ModuleSummary>& modules,
             const configuration::CrossReference& xref) {
  if (options.failOn.empty())
    return false;
  using configuration::Severity;
  // Errors count for every non-empty setting, warnings only for "warning". No errors and three
  // warnings therefore give true for "warning" and false for any other value. With an error found,
  // the warnings are not counted.
  const int32_t errors = problemsOf(selection, modules, xref, Severity::Error);
  return errors > 0 || (options.failOn == "warning" &&
                        problemsOf(selection, modules, xref, Severity::Warning) > 0);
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
  bool whole = true;
  if (!loadConfiguration(options.operands, options, errIsTerminal, modules, whole, err))
    return kTrouble;
  // Zero jobs stands for the platform's default. The same number then serves the cross reference
  // and the report writers.
  const unsigned threads = options.jobs ? options.jobs : platform::defaultJobs();
  const configuration::CrossReference xref = configuration::crossReference(modules, threads);
  // This selection shapes the report and is also what failsOn judges by, so the exit status
  // matches the modules reported on. The graph does not use it: drawGraph makes its own from
  // --focus and --exclude.
  const XrefSelection selection = selectionOf(options);
  if (options.json)
    writeXrefJson(out, modules, xref, selection, threads);
  else
    writeXrefText(out, modules, xref, selection, threads);
  // The report is already written by now, so a graph that fails leaves it on `out` and only turns
  // the status into kTrouble.
  if (!options.graph.empty() && !drawGraph(options, modules, xref, err))
    return kTrouble;
  // The order of these checks ranks the statuses: trouble first, then an incomplete run, then
  // problems found. When `whole` is false, failsOn is not asked, so kSomeNotAnalysed is returned
  // even if the modules that were loaded have errors.
  if (!whole)
    return kSomeNotAnalysed;
  return failsOn(options, selection, modules, xref) ? kProblemsFound : kAllAnalysed;
}

}  // namespace brenn::cli
