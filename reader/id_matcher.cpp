// Building and running the identifier automaton.
#include "reader/id_matcher.h"

#include <algorithm>

namespace tarvik {
namespace {

uint64_t edgeKey(uint32_t node, char16_t unit) { return uint64_t{node} << 16 | unit; }

}  // namespace

IdMatcher::IdMatcher(const std::vector<platform::TextView>& patterns) : nodes_(1) {
  size_t units = 0;
  for (const platform::TextView pattern : patterns)
    units += pattern.size();
  nodes_.reserve(units + 1);
  edges_.reserve(units);
  for (uint32_t i = 0; i < patterns.size(); ++i) {
    uint32_t node = 0;
    for (const char16_t unit : patterns[i]) {
      const uint32_t next = child(node, unit);
      node = next == kNone ? addChild(node, unit) : next;
    }
    nodes_[node].patterns.push_back(i);
  }
  linkFailures();
}

uint32_t IdMatcher::child(uint32_t node, char16_t unit) const {
  const auto found = edges_.find(edgeKey(node, unit));
  return found == edges_.end() ? kNone : found->second;
}

uint32_t IdMatcher::addChild(uint32_t node, char16_t unit) {
  const uint32_t created = static_cast<uint32_t>(nodes_.size());
  nodes_.emplace_back();
  nodes_[node].children.push_back(created);
  edges_.emplace(edgeKey(node, unit), created);
  return created;
}

void IdMatcher::linkFailures() {
  // Breadth first, so every fail target is finished before the nodes that use it.
  std::vector<uint32_t> queue(nodes_[0].children);
  for (const uint32_t node : queue)
    nodes_[node].output = nodes_[0].patterns.empty() ? kNone : 0;
  std::vector<char16_t> unitOf(nodes_.size());
  for (const auto& [key, node] : edges_)
    unitOf[node] = static_cast<char16_t>(key & 0xFFFF);
  for (size_t head = 0; head < queue.size(); ++head) {
    const uint32_t parent = queue[head];
    for (const uint32_t node : nodes_[parent].children) {
      uint32_t fail = nodes_[parent].fail;
      uint32_t target = child(fail, unitOf[node]);
      while (target == kNone && fail != 0) {
        fail = nodes_[fail].fail;
        target = child(fail, unitOf[node]);
      }
      Node& current = nodes_[node];
      current.fail = target == kNone ? 0 : target;
      const Node& failNode = nodes_[current.fail];
      current.output = failNode.patterns.empty() ? failNode.output : current.fail;
      queue.push_back(node);
    }
  }
}

void IdMatcher::report(uint32_t node, std::vector<uint32_t>& found) {
  // A node already seen in this line has reported its whole output chain.
  for (; node != kNone && nodes_[node].seenInLine != lineStamp_; node = nodes_[node].output) {
    nodes_[node].seenInLine = lineStamp_;
    found.insert(found.end(), nodes_[node].patterns.begin(), nodes_[node].patterns.end());
  }
}

void IdMatcher::findIn(platform::TextView line, std::vector<uint32_t>& found) {
  found.clear();
  ++lineStamp_;
  // The empty pattern, if there is one, is in every line.
  if (!nodes_[0].patterns.empty())
    report(0, found);
  uint32_t state = 0;
  for (const char16_t unit : line) {
    uint32_t next = child(state, unit);
    while (next == kNone && state != 0) {
      state = nodes_[state].fail;
      next = child(state, unit);
    }
    state = next == kNone ? 0 : next;
    report(nodes_[state].patterns.empty() ? nodes_[state].output : state, found);
  }
  std::sort(found.begin(), found.end());
}

}  // namespace tarvik
