// The call graph between modules: one node per module, one edge per caller and callee weighted
// by the number of calls, cut to the neighbourhood of a module or a procedure and to a budget of
// nodes, beyond which the modules are folded into one node per kind.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/cross_reference.h"
#include "configuration/answers/graph_point.h"
#include "platform/error_text.h"

namespace brenn::configuration {

struct GraphSelection {
  /// None for the whole graph.
  std::optional<GraphPoint> focus;
  /// A module focus reaches the modules at most this many calls away in either direction, by
  /// the calls that lead farther from it; a procedure focus follows the calls into it and out
  /// of it this many calls along.
  int32_t depth = 1;
  /// The nodes drawn at most, folded nodes included; the focus is drawn whatever the budget.
  int32_t maxNodes = 60;
  /// Modules left out with all their calls (the hubs everything calls); not the focus.
  std::vector<int32_t> excluded;
};

struct GraphNode {
  /// The module's full name ("CommonModules.Склад", "Documents.Заказ.ObjectModule"), with
  /// ".<Procedure>" for a procedure focus, or "<Kind>: N modules, N calls" for a folded node.
  Text label;
  ModuleRole role = ModuleRole::Unknown;
  /// The module's index, or -1 for a folded node.
  int32_t module = -1;
  /// The node is the focus procedure of `module`; the module's other procedures, when calls
  /// reach them, are the module's own node.
  bool procedure = false;
  bool focused = false;
};

struct GraphEdge {
  int32_t from = 0;
  int32_t to = 0;
  int32_t calls = 0;
  /// The calls reach the module but no exported procedure of it.
  bool broken = false;
};

struct CallGraph {
  /// Drawn modules in module order (a procedure before its module), then folded nodes in the
  /// order of the kinds.
  std::vector<GraphNode> nodes;
  /// By caller, callee and brokenness.
  std::vector<GraphEdge> edges;
  /// The full names of the excluded modules.
  std::vector<Text> leftOut;
};

/// The graph of the resolved calls between different modules that `selection` keeps.
CallGraph callGraph(const std::vector<ModuleSummary>& modules, const CrossReference& xref,
                    const GraphSelection& selection);

}  // namespace brenn::configuration
