// The call graph between modules in Graphviz's DOT language: one node per module, one edge per
// caller and callee weighted by the number of calls, and the neighbourhood of one module or
// procedure when the whole graph would be too large to read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/cross_reference.h"
#include "platform/error_text.h"

namespace brenn::configuration {

struct GraphFocus {
  /// A module ("Склад", "CommonModules.Склад") or a procedure of one ("Склад.Остаток");
  /// empty for the whole graph.
  Text name;
  /// The modules reached in at most this many calls, in either direction.
  int32_t depth = 1;
};

/// The DOT text (UTF-8) of the modules that call or are called. Interfaces are boxes, common
/// modules ellipses, other modules folders; calls that reach a module but no exported
/// procedure of it are red and dashed. False when the focus names no module.
bool callGraphDot(const std::vector<ModuleSummary>& modules, const CrossReference& xref,
                  const GraphFocus& focus, std::string& dot, platform::ErrorText& error);

}  // namespace brenn::configuration
