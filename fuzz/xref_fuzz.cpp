// Fuzz target: saved JSON Lines of any content read back, then every whole-configuration answer
// over them: the cross-reference and its reports, the call graph with a focus, the diff against
// the same lines read in reverse order.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/brenn/diff_report.h"
#include "cli/brenn/xref_report.h"
#include "configuration/analysis/saved_summaries.h"
#include "configuration/answers/call_graph.h"
#include "configuration/answers/call_graph_dot.h"
#include "configuration/answers/cross_reference.h"
#include "configuration/answers/version_diff.h"
#include "fuzz/fuzz_input.h"

// The first byte picks the focus's depth, whether it names the first module's first definition
// and the budget of nodes; the rest is the JSON Lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const uint8_t mode = input.byte();
  std::vector<brenn::configuration::ModuleSummary> modules;
  std::string error;
  if (!brenn::configuration::readSavedSummaries(input.rest(), "fuzz", 1, modules, error))
    return 0;
  const brenn::configuration::CrossReference xref = brenn::configuration::crossReference(modules);
  std::ostringstream out;
  brenn::cli::writeXrefText(out, modules, xref);
  brenn::cli::writeXrefJson(out, modules, xref);
  brenn::configuration::GraphSelection selection;
  selection.depth = 1 + (mode & 0x07);
  selection.maxNodes = 1 + (mode >> 4) * 8;
  if (!modules.empty() && (mode & 0x08)) {
    brenn::configuration::Text name = modules[0].identity.name();
    if (!modules[0].definitions.empty())
      name += u"." + modules[0].definitions[0].name;
    brenn::configuration::GraphPoint focus;
    platform::ErrorText failure;
    if (brenn::configuration::findGraphPoint(modules, name, focus, failure))
      selection.focus = std::move(focus);
  }
  out << brenn::configuration::callGraphDot(
      brenn::configuration::callGraph(modules, xref, selection));
  const std::vector<brenn::configuration::ModuleSummary> reversed(modules.rbegin(), modules.rend());
  const brenn::configuration::VersionDiff diff =
      brenn::configuration::diffVersions(modules, reversed);
  brenn::cli::writeDiffText(out, modules, reversed, diff);
  brenn::cli::writeDiffJson(out, modules, reversed, diff);
  return 0;
}
