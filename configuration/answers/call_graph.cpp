// Call graph: the resolved calls between modules, cut to the focus, ranked against the node
// budget and aggregated per pair of nodes.
#include "configuration/answers/call_graph.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "platform/text.h"

namespace brenn::configuration {
namespace {

struct CallEdge {
  int32_t from;
  int32_t to;
  bool broken;
  /// The calling definition (-1 in the start and end blocks) and the one reached (-1 when the
  /// call reaches no exported procedure).
  int32_t fromDefinition;
  int32_t toDefinition;
};

std::vector<CallEdge> edgesBetweenModules(const std::vector<ModuleSummary>& modules,
                                          const CrossReference& xref,
                                          const std::vector<bool>& leftOut) {
  std::vector<CallEdge> edges;
  for (const ResolvedCall& call : xref.calls) {
    const bool reached = call.outcome == CallOutcome::Resolved;
    const bool broken =
        call.outcome == CallOutcome::NoProcedure || call.outcome == CallOutcome::NotExported;
    if ((!reached && !broken) || call.target.module == call.module || leftOut[call.module] ||
        leftOut[call.target.module])
      continue;
    const int32_t enclosing = modules[call.module].calls[call.call].definition;
    edges.push_back({call.module, call.target.module, broken, enclosing,
                     call.outcome == CallOutcome::Resolved ? call.target.definition : -1});
  }
  return edges;
}

/// The edges kept and how far each point is from the focus (-1: not reached). Points are the
/// modules, then one per focus module for its focus procedure.
struct Reach {
  std::vector<bool> keptEdges;
  std::vector<int32_t> distance;
};

// The whole graph: every edge, every module that has one at distance 0.
Reach wholeGraph(size_t moduleCount, const std::vector<CallEdge>& edges) {
  Reach reach{std::vector<bool>(edges.size(), true), std::vector<int32_t>(moduleCount, -1)};
  for (const CallEdge& edge : edges)
    reach.distance[edge.from] = reach.distance[edge.to] = 0;
  return reach;
}

// A module focus: the modules within `depth` edges by a breadth-first walk in both directions,
// and the edges that lead one call farther from the focus. Calls between two modules as far
// from it (the callers of a hub calling one another) would only tangle the picture.
Reach moduleNeighbourhood(size_t moduleCount, const std::vector<CallEdge>& edges,
                          const GraphPoint& focus, int32_t depth) {
  std::vector<std::vector<int32_t>> adjacent(moduleCount);
  for (const CallEdge& edge : edges) {
    adjacent[edge.from].push_back(edge.to);
    adjacent[edge.to].push_back(edge.from);
  }
  Reach reach{std::vector<bool>(edges.size()), std::vector<int32_t>(moduleCount, -1)};
  std::deque<int32_t> queue;
  for (int32_t module : focus.modules) {
    reach.distance[module] = 0;
    queue.push_back(module);
  }
  while (!queue.empty()) {
    const int32_t module = queue.front();
    queue.pop_front();
    if (reach.distance[module] == depth)
      continue;
    for (int32_t next : adjacent[module]) {
      if (reach.distance[next] < 0) {
        reach.distance[next] = reach.distance[module] + 1;
        queue.push_back(next);
      }
    }
  }
  for (size_t e = 0; e < edges.size(); ++e) {
    const int32_t from = reach.distance[edges[e].from], to = reach.distance[edges[e].to];
    reach.keptEdges[e] = from >= 0 && to >= 0 && (from - to == 1 || to - from == 1);
  }
  return reach;
}

int64_t definitionKey(int32_t module, int32_t definition) {
  return (static_cast<int64_t>(module) << 32) | static_cast<uint32_t>(definition);
}

using CallsByDefinition = std::unordered_map<int64_t, std::vector<size_t>>;

// One step along the chains: the calls that leave (downstream) or reach (upstream) the
// definitions of `frontier` are kept at `level`; the definitions at their other ends not met
// before are the next frontier.
std::vector<int64_t> followCalls(const std::vector<CallEdge>& edges, const CallsByDefinition& calls,
                                 const std::vector<int64_t>& frontier, bool downstream,
                                 int32_t level, std::unordered_set<int64_t>& met, Reach& reach) {
  std::vector<int64_t> next;
  for (int64_t key : frontier) {
    const auto found = calls.find(key);
    if (found == calls.end())
      continue;
    for (size_t e : found->second) {
      reach.keptEdges[e] = true;
      const CallEdge& edge = edges[e];
      const int32_t module = downstream ? edge.to : edge.from;
      const int32_t definition = downstream ? edge.toDefinition : edge.fromDefinition;
      int32_t& distance = reach.distance[module];
      if (distance < 0 || distance > level)
        distance = level;
      if (definition >= 0 && met.insert(definitionKey(module, definition)).second)
        next.push_back(definitionKey(module, definition));
    }
  }
  return next;
}

// A procedure focus: the chains of calls through the procedure, followed from callee to the
// callee's own calls (downstream) and from caller to the caller's callers (upstream), `depth`
// calls each way.
Reach procedureChains(const std::vector<ModuleSummary>& modules, const std::vector<CallEdge>& edges,
                      const GraphPoint& focus, int32_t depth) {
  CallsByDefinition callsOut, callsIn;
  for (size_t e = 0; e < edges.size(); ++e) {
    if (edges[e].fromDefinition >= 0)
      callsOut[definitionKey(edges[e].from, edges[e].fromDefinition)].push_back(e);
    if (edges[e].toDefinition >= 0)
      callsIn[definitionKey(edges[e].to, edges[e].toDefinition)].push_back(e);
  }
  Reach reach{std::vector<bool>(edges.size()),
              std::vector<int32_t>(modules.size() + focus.modules.size(), -1)};
  std::vector<int64_t> downstream;
  for (size_t f = 0; f < focus.modules.size(); ++f) {
    const int32_t module = focus.modules[f];
    reach.distance[modules.size() + f] = 0;
    for (size_t d = 0; d < modules[module].definitions.size(); ++d) {
      if (sameName(modules[module].definitions[d].name, focus.procedure))
        downstream.push_back(definitionKey(module, static_cast<int32_t>(d)));
    }
  }
  std::vector<int64_t> upstream = downstream;
  std::unordered_set<int64_t> metDown(downstream.begin(), downstream.end()), metUp = metDown;
  for (int32_t level = 1; level <= depth; ++level) {
    downstream = followCalls(edges, callsOut, downstream, true, level, metDown, reach);
    upstream = followCalls(edges, callsIn, upstream, false, level, metUp, reach);
  }
  return reach;
}

struct Points {
  const std::vector<ModuleSummary>& modules;
  const std::vector<CallEdge>& edges;
  const GraphSelection& selection;

  bool hasProcedure() const { return selection.focus && !selection.focus->procedure.empty(); }
  int32_t moduleOf(int32_t point) const {
    const int32_t count = static_cast<int32_t>(modules.size());
    return point < count ? point : selection.focus->modules[point - count];
  }
  bool isProcedure(int32_t point) const { return point >= static_cast<int32_t>(modules.size()); }
  bool isFocus(int32_t point) const {
    if (isProcedure(point))
      return true;
    if (!selection.focus || hasProcedure())
      return false;
    const std::vector<int32_t>& focus = selection.focus->modules;
    return std::find(focus.begin(), focus.end(), point) != focus.end();
  }
  // The point an end of an edge is: the focus procedure's own, or its module's.
  int32_t pointOf(int32_t module, int32_t definition) const {
    if (!hasProcedure() || definition < 0)
      return module;
    const GraphPoint& focus = *selection.focus;
    for (size_t f = 0; f < focus.modules.size(); ++f) {
      if (focus.modules[f] == module &&
          sameName(modules[module].definitions[definition].name, focus.procedure))
        return static_cast<int32_t>(modules.size() + f);
    }
    return module;
  }
  int32_t fromPoint(const CallEdge& edge) const { return pointOf(edge.from, edge.fromDefinition); }
  int32_t toPoint(const CallEdge& edge) const { return pointOf(edge.to, edge.toDefinition); }
};

/// The ranking of a point against the budget: the focus, then the nearer, then the busier.
struct Rank {
  bool focus;
  int32_t distance;
  int64_t calls;
  int32_t point;
  bool operator<(const Rank& other) const {
    return std::make_tuple(!focus, distance, -calls, point) <
           std::make_tuple(!other.focus, other.distance, -other.calls, other.point);
  }
};

// The points ranked, each with the number of kept calls it takes part in.
std::vector<Rank> rankedPoints(const Points& points, const Reach& reach) {
  std::vector<int64_t> calls(reach.distance.size());
  std::vector<bool> used(reach.distance.size());
  for (size_t e = 0; e < points.edges.size(); ++e) {
    if (!reach.keptEdges[e])
      continue;
    for (int32_t point : {points.fromPoint(points.edges[e]), points.toPoint(points.edges[e])}) {
      ++calls[point];
      used[point] = true;
    }
  }
  std::vector<Rank> ranked;
  for (size_t p = 0; p < reach.distance.size(); ++p) {
    const int32_t point = static_cast<int32_t>(p);
    if (used[p] || (reach.distance[p] >= 0 && points.isFocus(point)))
      ranked.push_back({points.isFocus(point), reach.distance[p], calls[p], point});
  }
  std::sort(ranked.begin(), ranked.end());
  return ranked;
}

const ModuleKind* kindOf(const Points& points, int32_t point) {
  return points.modules[points.moduleOf(point)].identity.kind;
}

/// How many of the ranked points are drawn one by one: as many as the budget leaves beside one
/// folded node per kind of the rest. A kind with a single point left is drawn as that point.
size_t drawnOneByOne(const Points& points, const std::vector<Rank>& ranked, size_t budget) {
  size_t focusCount = 0;
  while (focusCount < ranked.size() && ranked[focusCount].focus)
    ++focusCount;
  size_t drawn = std::min(ranked.size(), std::max(budget, focusCount));
  while (drawn < ranked.size()) {
    std::map<const ModuleKind*, size_t> kinds;
    for (size_t r = drawn; r < ranked.size(); ++r)
      ++kinds[kindOf(points, ranked[r].point)];
    const size_t total = drawn + kinds.size();
    if (total <= budget || drawn <= focusCount)
      break;
    drawn = std::max(focusCount, drawn - std::min(drawn, total - budget));
  }
  return drawn;
}

Text groupedNumber(int64_t number) {
  std::string digits = std::to_string(number);
  for (size_t at = digits.size(); at > 3; at -= 3)
    digits.insert(at - 3, " ");
  return platform::utf8ToUtf16(digits);
}

class GraphBuilder {
 public:
  GraphBuilder(const Points& points, const Reach& reach) : points_(points), reach_(reach) {}

  CallGraph build() {
    const std::vector<Rank> ranked = rankedPoints(points_, reach_);
    const size_t oneByOne =
        drawnOneByOne(points_, ranked, static_cast<size_t>(points_.selection.maxNodes));
    std::map<const ModuleKind*, std::vector<int32_t>> folds;
    for (size_t r = oneByOne; r < ranked.size(); ++r)
      folds[kindOf(points_, ranked[r].point)].push_back(ranked[r].point);
    std::vector<int32_t> drawn;
    for (size_t r = 0; r < oneByOne; ++r)
      drawn.push_back(ranked[r].point);
    for (auto& [kind, members] : folds) {
      if (members.size() == 1)
        drawn.push_back(members.front());
    }
    addModuleNodes(drawn);
    for (const auto& [kind, members] : folds) {
      if (members.size() > 1)
        addFold(kind, members);
    }
    addEdges();
    return std::move(graph_);
  }

 private:
  void addModuleNodes(std::vector<int32_t>& drawn) {
    // Module order, a focus procedure just before its module.
    auto order = [&](int32_t point) {
      return std::make_pair(points_.moduleOf(point), !points_.isProcedure(point));
    };
    std::sort(drawn.begin(), drawn.end(),
              [&](int32_t a, int32_t b) { return order(a) < order(b); });
    for (int32_t point : drawn) {
      const int32_t module = points_.moduleOf(point);
      const ModuleIdentity& identity = points_.modules[module].identity;
      GraphNode node{identity.name(), identity.role(), module, points_.isProcedure(point),
                     points_.isFocus(point)};
      if (node.procedure)
        node.label += u"." + procedureName(module);
      nodeOf_[point] = static_cast<int32_t>(graph_.nodes.size());
      graph_.nodes.push_back(std::move(node));
    }
  }

  // The focus procedure as the module spells it.
  Text procedureName(int32_t module) const {
    for (const DefinitionSummary& definition : points_.modules[module].definitions) {
      if (sameName(definition.name, points_.selection.focus->procedure))
        return definition.name;
    }
    return points_.selection.focus->procedure;
  }

  void addFold(const ModuleKind* kind, const std::vector<int32_t>& members) {
    const int32_t node = static_cast<int32_t>(graph_.nodes.size());
    for (int32_t point : members)
      nodeOf_[point] = node;
    foldCalls_[node] = 0;
    foldSizes_[node] = static_cast<int64_t>(members.size());
    graph_.nodes.push_back({Text(kind ? kind->englishPlural : u"Files of no kind"),
                            kind ? kind->role : ModuleRole::Unknown, -1, false, false});
  }

  void addEdges() {
    std::map<std::tuple<int32_t, int32_t, bool>, int32_t> weights;
    for (size_t e = 0; e < points_.edges.size(); ++e) {
      if (!reach_.keptEdges[e])
        continue;
      const CallEdge& edge = points_.edges[e];
      const int32_t from = nodeOf_.at(points_.fromPoint(edge));
      const int32_t to = nodeOf_.at(points_.toPoint(edge));
      // A call between two modules of one fold counts once.
      if (foldCalls_.count(from))
        ++foldCalls_[from];
      if (to != from && foldCalls_.count(to))
        ++foldCalls_[to];
      if (from != to)
        ++weights[{from, to, edge.broken}];
    }
    for (const auto& [key, calls] : weights)
      graph_.edges.push_back({std::get<0>(key), std::get<1>(key), calls, std::get<2>(key)});
    for (const auto& [node, calls] : foldCalls_) {
      graph_.nodes[node].label += u": " + groupedNumber(foldSizes_[node]) + u" modules, " +
                                  groupedNumber(calls) + (calls == 1 ? u" call" : u" calls");
    }
  }

  const Points& points_;
  const Reach& reach_;
  CallGraph graph_;
  std::unordered_map<int32_t, int32_t> nodeOf_;
  std::map<int32_t, int64_t> foldCalls_;
  std::map<int32_t, int64_t> foldSizes_;
};

}  // namespace

CallGraph callGraph(const std::vector<ModuleSummary>& modules, const CrossReference& xref,
                    const GraphSelection& selection) {
  std::vector<bool> leftOut(modules.size());
  std::vector<Text> leftOutNames;
  for (int32_t module : selection.excluded) {
    const bool focus = selection.focus && std::count(selection.focus->modules.begin(),
                                                     selection.focus->modules.end(), module);
    if (!focus && !leftOut[module]) {
      leftOut[module] = true;
      leftOutNames.push_back(modules[module].identity.name());
    }
  }
  const std::vector<CallEdge> edges = edgesBetweenModules(modules, xref, leftOut);
  const Reach reach =
      !selection.focus ? wholeGraph(modules.size(), edges)
      : selection.focus->procedure.empty()
          ? moduleNeighbourhood(modules.size(), edges, *selection.focus, selection.depth)
          : procedureChains(modules, edges, *selection.focus, selection.depth);
  const Points points{modules, edges, selection};
  CallGraph graph = GraphBuilder(points, reach).build();
  graph.leftOut = std::move(leftOutNames);
  return graph;
}

}  // namespace brenn::configuration
