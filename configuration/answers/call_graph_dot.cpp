// DOT text of a call graph: a node statement per node, an edge statement per edge.
#include "configuration/answers/call_graph_dot.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "configuration/answers/nearest_names.h"
#include "platform/text.h"

namespace brenn::configuration {
namespace {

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

// Module nodes keep the module's index in their name; a focus procedure's node is "p" and its
// module's index, a folded node "k" and its place among the nodes.
std::string nodeName(const CallGraph& graph, int32_t node) {
  const GraphNode& drawn = graph.nodes[node];
  if (drawn.module < 0)
    return "k" + std::to_string(node);
  return (drawn.procedure ? "p" : "m") + std::to_string(drawn.module);
}

std::string legend(const CallGraph& graph) {
  std::string text = "boxes: interfaces   ellipses: common modules   folders: other modules   ";
  const bool folded = std::any_of(graph.nodes.begin(), graph.nodes.end(),
                                  [](const GraphNode& node) { return node.module < 0; });
  if (folded)
    text += "3D boxes: modules folded by kind   ";
  text += "red dashed: calls to no exported procedure";
  if (!graph.leftOut.empty()) {
    text += "\\nleft out with their calls: " + platform::utf16ToUtf8(listedNames(graph.leftOut));
  }
  return text;
}

/// A graph of up to this many nodes is drawn with room between them; a larger one closer
/// together, so that a few dozen callers of a hub fit on a screen or two.
constexpr size_t kRoomyNodes = 20;
constexpr const char* kRoomySpacing = "nodesep=0.4, ranksep=1.2";
constexpr const char* kCompactSpacing = "nodesep=0.15, ranksep=0.8";
constexpr const char* kCompactNodes = ", height=0.3, margin=\"0.1,0.03\"";

/// Leaves beyond this many on one node are spread over several ranks.
constexpr size_t kLeavesPerRank = 10;
constexpr int32_t kMostLeafRanks = 4;

// The rank distance of each edge: 1, but for the leaves of a node with many, which take turns at
// 1 to 4 ranks from it, so that the callers of a hub stand in a few short columns instead of
// one that makes the picture many times taller than wide.
std::vector<int32_t> edgeLengths(const CallGraph& graph) {
  std::vector<std::vector<int32_t>> neighbours(graph.nodes.size());
  for (const GraphEdge& edge : graph.edges) {
    for (auto [node, other] : {std::pair(edge.from, edge.to), std::pair(edge.to, edge.from)}) {
      if (std::find(neighbours[node].begin(), neighbours[node].end(), other) ==
          neighbours[node].end())
        neighbours[node].push_back(other);
    }
  }
  auto leafOf = [&](int32_t node) {
    return neighbours[node].size() == 1 && !graph.nodes[node].focused;
  };
  // The leaf end of each edge whose other end is not a leaf; -1 for the rest.
  std::vector<int32_t> leaf(graph.edges.size(), -1);
  std::vector<size_t> leaves(graph.nodes.size());
  for (size_t e = 0; e < graph.edges.size(); ++e) {
    const GraphEdge& edge = graph.edges[e];
    if (leafOf(edge.from) && !leafOf(edge.to))
      leaf[e] = edge.from;
    else if (leafOf(edge.to) && !leafOf(edge.from))
      leaf[e] = edge.to;
    if (leaf[e] >= 0)
      ++leaves[neighbours[leaf[e]].front()];
  }
  std::vector<int32_t> lengths(graph.edges.size(), 1);
  std::vector<size_t> placed(graph.nodes.size());
  for (size_t e = 0; e < graph.edges.size(); ++e) {
    if (leaf[e] < 0)
      continue;
    const int32_t hub = neighbours[leaf[e]].front();
    const size_t ranks =
        std::min<size_t>(kMostLeafRanks, (leaves[hub] + kLeavesPerRank - 1) / kLeavesPerRank);
    if (ranks > 1)
      lengths[e] = 1 + static_cast<int32_t>(placed[hub]++ % ranks);
  }
  return lengths;
}

}  // namespace

std::string callGraphDot(const CallGraph& graph) {
  std::string dot =
      "digraph calls {\n"
      "  rankdir=LR;\n"
      "  graph [fontname=\"DejaVu Sans\", fontsize=10, pad=0.3, " +
      std::string(graph.nodes.size() > kRoomyNodes ? kCompactSpacing : kRoomySpacing) +
      ", forcelabels=true];\n"
      "  node [style=filled, fontname=\"DejaVu Sans\", fontsize=11" +
      (graph.nodes.size() > kRoomyNodes ? kCompactNodes : "") +
      "];\n"
      "  edge [fontname=\"DejaVu Sans\", fontsize=10, color=\"#555555\"];\n"
      "  labelloc=b;\n"
      "  label=\"" +
      legend(graph) + "\";\n";
  for (size_t n = 0; n < graph.nodes.size(); ++n) {
    const GraphNode& node = graph.nodes[n];
    const char* style =
        node.module < 0 ? "shape=box3d, fillcolor=\"#e4e4e4\"" : nodeStyle(node.role);
    dot += "  " + nodeName(graph, static_cast<int32_t>(n)) + " [label=" + quoted(node.label) +
           ", " + style + (node.focused ? ", penwidth=2.5" : "") + "];\n";
  }
  const std::vector<int32_t> lengths = edgeLengths(graph);
  for (size_t e = 0; e < graph.edges.size(); ++e) {
    const GraphEdge& edge = graph.edges[e];
    dot += "  " + nodeName(graph, edge.from) + " -> " + nodeName(graph, edge.to) + " [xlabel=\"" +
           std::to_string(edge.calls) + "\", weight=" + std::to_string(edge.calls) +
           (lengths[e] > 1 ? ", minlen=" + std::to_string(lengths[e]) : "") +
           (edge.broken ? ", color=\"#c0392b\", fontcolor=\"#c0392b\", style=dashed" : "") + "];\n";
  }
  dot += "}\n";
  return dot;
}

}  // namespace brenn::configuration
