// Building and running the identifier automaton.
#include "reader/id_matcher.h"

#include <algorithm>

namespace tarvik {
namespace {

// The unit fills the low 16 bits and the node the bits above, so no two edges share a key: node 3
// with unit 0x41 gives 0x30041. Keys stay below 2^48 and never equal kNoEdge.
uint64_t edgeKey(uint32_t node, char16_t unit) { return uint64_t{node} << 16 | unit; }

}  // namespace

IdMatcher::IdMatcher(const std::vector<platform::TextView>& patterns)
    : nodes_(1), nextPattern_(patterns.size(), kNone) {
  size_t units = 0;
  for (const platform::TextView pattern : patterns)
    units += pattern.size();
  // The root and at most one node per unit, so the vector does not grow while the trie is built.
  nodes_.reserve(units + 1);
  for (uint32_t i = 0; i < patterns.size(); ++i) {
    uint32_t node = 0;
    for (const char16_t unit : patterns[i]) {
      const uint32_t next = child(node, unit);
      node = next == kNone ? addChild(node, unit) : next;
    }
    // Put in front of the chain: if patterns 0 and 4 are equal, the node holds 4 and
    // nextPattern_[4] is 0.
    nextPattern_[i] = nodes_[node].firstPattern;
    nodes_[node].firstPattern = i;
  }
  linkFailures();
}

uint32_t IdMatcher::child(uint32_t node, char16_t unit) const {
  const Node& parent = nodes_[node];
  if (parent.firstChild != kNone && nodes_[parent.firstChild].unit == unit)
    return parent.firstChild;
  // Also keeps slotOf from running on an empty edge table, where its mask would be meaningless.
  if (!parent.moreChildren)
    return kNone;
  const Edge& edge = edges_[slotOf(edgeKey(node, unit))];
  return edge.key == kNoEdge ? kNone : edge.child;
}

uint32_t IdMatcher::addChild(uint32_t node, char16_t unit) {
  const auto created = static_cast<uint32_t>(nodes_.size());
  nodes_.emplace_back();
  // References are taken only after emplace_back, which may move the nodes.
  Node& added = nodes_.back();
  added.parent = node;
  added.depth = nodes_[node].depth + 1;
  added.unit = unit;
  Node& parent = nodes_[node];
  if (parent.firstChild == kNone) {
    parent.firstChild = created;
  } else {
    parent.moreChildren = true;
    addEdge(edgeKey(node, unit), created);
  }
  return created;
}

size_t IdMatcher::slotOf(uint64_t key) const {
  // Works as a mask because the size is a power of two: 16, then doubled. The probing ends because
  // free slots always remain.
  const size_t mask = edges_.size() - 1;
  // Fibonacci hashing spreads the consecutive node numbers over the table.
  for (size_t slot = (key * 0x9E3779B97F4A7C15u) >> 20 & mask;; slot = (slot + 1) & mask) {
    if (edges_[slot].key == key || edges_[slot].key == kNoEdge)
      return slot;
  }
}

void IdMatcher::addEdge(uint64_t key, uint32_t child) {
  // 16 slots take 8 edges; the ninth doubles the table, and every edge is placed again because the
  // mask has changed.
  if (2 * (edgeCount_ + 1) > edges_.size()) {
    std::vector<Edge> old(edges_.empty() ? 16 : 2 * edges_.size());
    old.swap(edges_);
    for (const Edge& edge : old) {
      if (edge.key != kNoEdge)
        edges_[slotOf(edge.key)] = edge;
    }
  }
  edges_[slotOf(key)] = {key, child};
  ++edgeCount_;
}

void IdMatcher::linkFailures() {
  // By depth, so every fail target is finished before the nodes that use it: a counting sort
  // of the nodes on their depth.
  uint32_t maxDepth = 0;
  for (const Node& node : nodes_)
    maxDepth = std::max(maxDepth, node.depth);
  std::vector<uint32_t> start(maxDepth + 2, 0);
  for (const Node& node : nodes_)
    ++start[node.depth + 1];
  // Now start[d] is the first place for depth d: one root, two nodes at depth 1 and one at depth 2
  // give 0, 1, 3.
  for (size_t depth = 1; depth < start.size(); ++depth)
    start[depth] += start[depth - 1];
  std::vector<uint32_t> byDepth(nodes_.size());
  for (uint32_t node = 0; node < nodes_.size(); ++node)
    byDepth[start[nodes_[node].depth]++] = node;
  const uint32_t rootOutput = endsPattern(0) ? 0 : kNone;
  for (const uint32_t node : byDepth) {
    Node& current = nodes_[node];
    if (current.depth <= 1) {
      // The root has no output, or an empty pattern would make its chain loop.
      current.output = node == 0 ? kNone : rootOutput;
      continue;
    }
    uint32_t fail = nodes_[current.parent].fail;
    uint32_t target = child(fail, current.unit);
    while (target == kNone && fail != 0) {
      fail = nodes_[fail].fail;
      target = child(fail, current.unit);
    }
    current.fail = target == kNone ? 0 : target;
    const Node& failNode = nodes_[current.fail];
    // The fail node is less deep, so its output is already final.
    current.output = endsPattern(current.fail) ? current.fail : failNode.output;
  }
}

void IdMatcher::report(uint32_t node, std::vector<uint32_t>& found) {
  // A node already seen in this line has reported its whole output chain.
  for (; node != kNone && nodes_[node].seenInLine != lineStamp_; node = nodes_[node].output) {
    nodes_[node].seenInLine = lineStamp_;
    for (uint32_t pattern = nodes_[node].firstPattern; pattern != kNone;
         pattern = nextPattern_[pattern])
      found.push_back(pattern);
  }
}

void IdMatcher::findIn(platform::TextView line, std::vector<uint32_t>& found) {
  found.clear();
  // Raised before any report: nodes start with stamp 0 and would otherwise count as seen.
  ++lineStamp_;
  // The empty pattern, if there is one, is in every line.
  if (endsPattern(0))
    report(0, found);
  uint32_t state = 0;
  for (const char16_t unit : line) {
    uint32_t next = child(state, unit);
    // Falls back to ever shorter suffixes until one can go on with this unit or the root is
    // reached.
    while (next == kNone && state != 0) {
      state = nodes_[state].fail;
      next = child(state, unit);
    }
    state = next == kNone ? 0 : next;
    report(endsPattern(state) ? state : nodes_[state].output, found);
  }
  // Patterns were found in the order they end in the line, not by index.
  std::sort(found.begin(), found.end());
}

}  // namespace tarvik
