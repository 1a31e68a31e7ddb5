// Call graph: the resolved calls between modules, cut to the focus, aggregated per module pair.
#include "configuration/answers/call_graph.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

#include "platform/text.h"

namespace brenn::configuration {
namespace {

struct CallEdge {
  int32_t from;
  int32_t to;
  /// The call reaches the module but no exported procedure of it.
  bool broken;
  int32_t fromDefinition;
  int32_t toDefinition;
};

std::vector<CallEdge> edgesBetweenModules(const std::vector<ModuleSummary>& modules,
                                          const CrossReference& xref) {
  std::vector<CallEdge> edges;
  for (const ResolvedCall& call : xref.calls) {
    const bool reached = call.outcome == CallOutcome::Resolved;
    const bool broken =
        call.outcome == CallOutcome::NoProcedure || call.outcome == CallOutcome::NotExported;
    if ((!reached && !broken) || call.target.module == call.module)
      continue;
    const int32_t enclosing = modules[call.module].calls[call.call].definition;
    edges.push_back({call.module, call.target.module, broken, enclosing, call.target.definition});
  }
  return edges;
}

// The modules the focus names: by object name, name or key, without regard to case.
std::vector<int32_t> modulesNamed(const std::vector<ModuleSummary>& modules, TextView name) {
  std::vector<int32_t> found;
  for (size_t m = 0; m < modules.size(); ++m) {
    const ModuleIdentity& identity = modules[m].identity;
    if (sameName(identity.object, name) || sameName(identity.name(), name) ||
        sameName(identity.key(), name))
      found.push_back(static_cast<int32_t>(m));
  }
  return found;
}

struct FocusPoint {
  std::vector<int32_t> modules;
  /// Empty when the focus is a whole module.
  Text procedure;
};

bool findFocus(const std::vector<ModuleSummary>& modules, TextView name, FocusPoint& point) {
  point.modules = modulesNamed(modules, name);
  const size_t dot = name.rfind(u'.');
  if (point.modules.empty() && dot != TextView::npos) {
    point.modules = modulesNamed(modules, name.substr(0, dot));
    point.procedure = Text(name.substr(dot + 1));
  }
  return !point.modules.empty();
}

bool isFocusModule(const FocusPoint& point, int32_t module) {
  return std::find(point.modules.begin(), point.modules.end(), module) != point.modules.end();
}

// Of the focus modules' edges, a procedure focus keeps those from or to that procedure.
bool keepsEdge(const std::vector<ModuleSummary>& modules, const FocusPoint& point,
               const CallEdge& edge) {
  if (point.procedure.empty())
    return true;
  auto isProcedure = [&](int32_t module, int32_t definition) {
    return definition >= 0 &&
           sameName(modules[module].definitions[definition].name, point.procedure);
  };
  if (isFocusModule(point, edge.from) && !isProcedure(edge.from, edge.fromDefinition) &&
      !(isFocusModule(point, edge.to) && isProcedure(edge.to, edge.toDefinition)))
    return false;
  if (isFocusModule(point, edge.to) && !isProcedure(edge.to, edge.toDefinition) &&
      !(isFocusModule(point, edge.from) && isProcedure(edge.from, edge.fromDefinition)))
    return false;
  return true;
}

// The modules within `depth` edges of the focus, by a breadth-first walk in both directions.
std::vector<bool> neighbourhood(size_t moduleCount, const std::vector<CallEdge>& edges,
                                const FocusPoint& point, int32_t depth) {
  std::vector<std::vector<int32_t>> adjacent(moduleCount);
  for (const CallEdge& edge : edges) {
    adjacent[edge.from].push_back(edge.to);
    adjacent[edge.to].push_back(edge.from);
  }
  std::vector<int32_t> distance(moduleCount, -1);
  std::deque<int32_t> queue;
  for (int32_t module : point.modules) {
    distance[module] = 0;
    queue.push_back(module);
  }
  while (!queue.empty()) {
    const int32_t module = queue.front();
    queue.pop_front();
    if (distance[module] == depth)
      continue;
    for (int32_t next : adjacent[module]) {
      if (distance[next] < 0) {
        distance[next] = distance[module] + 1;
        queue.push_back(next);
      }
    }
  }
  std::vector<bool> inside(moduleCount);
  for (size_t m = 0; m < moduleCount; ++m)
    inside[m] = distance[m] >= 0;
  return inside;
}

std::string quoted(TextView text) {
  std::string out = "\"";
  for (char c : platform::utf16ToUtf8(text)) {
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  return out + "\"";
}

const char* nodeStyle(ModuleRole role) {
  switch (role) {
  case ModuleRole::Interface:
    return "shape=box, fillcolor=\"#d6e6f5\"";
  case ModuleRole::Common:
    return "shape=ellipse, fillcolor=\"#dcefd2\"";
  case ModuleRole::Object:
    return "shape=folder, fillcolor=\"#f3ead2\"";
  case ModuleRole::Unknown:
    break;
  }
  return "shape=note, fillcolor=\"#eeeeee\"";
}

Text nodeLabel(const ModuleIdentity& identity, const FocusPoint& point, bool focused) {
  Text label = identity.object;
  if (!identity.module.empty() && identity.module != u"Module")
    label += u"." + identity.module;
  if (focused && !point.procedure.empty())
    label += u"." + point.procedure;
  return label;
}

void writeDot(const std::vector<ModuleSummary>& modules, const std::vector<CallEdge>& edges,
              const std::vector<bool>& drawn, const FocusPoint& point, std::string& dot) {
  // Calls of one caller to one callee make one edge; broken ones an edge of their own.
  std::map<std::tuple<int32_t, int32_t, bool>, int32_t> weights;
  std::vector<bool> used(modules.size());
  for (const CallEdge& edge : edges) {
    if (!drawn[edge.from] || !drawn[edge.to])
      continue;
    ++weights[{edge.from, edge.to, edge.broken}];
    used[edge.from] = used[edge.to] = true;
  }
  dot =
      "digraph calls {\n"
      "  rankdir=LR;\n"
      "  graph [fontname=\"DejaVu Sans\", fontsize=10, pad=0.3, nodesep=0.4, ranksep=1.2];\n"
      "  node [style=filled, fontname=\"DejaVu Sans\", fontsize=11];\n"
      "  edge [fontname=\"DejaVu Sans\", fontsize=10, color=\"#555555\"];\n"
      "  labelloc=b;\n"
      "  label=\"boxes: interfaces   ellipses: common modules   folders: other modules   "
      "red dashed: calls to no exported procedure\";\n";
  for (size_t m = 0; m < modules.size(); ++m) {
    if (!used[m] && !(drawn[m] && isFocusModule(point, static_cast<int32_t>(m))))
      continue;
    const bool focused = isFocusModule(point, static_cast<int32_t>(m));
    dot += "  m" + std::to_string(m) +
           " [label=" + quoted(nodeLabel(modules[m].identity, point, focused)) + ", " +
           nodeStyle(modules[m].identity.role()) + (focused ? ", penwidth=2.5" : "") + "];\n";
  }
  for (const auto& [key, weight] : weights) {
    const auto& [from, to, broken] = key;
    dot += "  m" + std::to_string(from) + " -> m" + std::to_string(to) + " [label=\"" +
           std::to_string(weight) + "\", weight=" + std::to_string(weight) +
           (broken ? ", color=\"#c0392b\", fontcolor=\"#c0392b\", style=dashed" : "") + "];\n";
  }
  dot += "}\n";
}

}  // namespace

bool callGraphDot(const std::vector<ModuleSummary>& modules, const CrossReference& xref,
                  const GraphFocus& focus, std::string& dot, platform::ErrorText& error) {
  std::vector<CallEdge> edges = edgesBetweenModules(modules, xref);
  FocusPoint point;
  std::vector<bool> drawn(modules.size(), true);
  if (!focus.name.empty()) {
    if (!findFocus(modules, focus.name, point))
      return error.fail(u"no module is named %s", focus.name);
    edges.erase(
        std::remove_if(edges.begin(), edges.end(),
                       [&](const CallEdge& edge) { return !keepsEdge(modules, point, edge); }),
        edges.end());
    drawn = neighbourhood(modules.size(), edges, point, focus.depth);
  }
  writeDot(modules, edges, drawn, point, dot);
  return true;
}

}  // namespace brenn::configuration
