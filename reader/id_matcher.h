// Finds which of a fixed set of texts occur in a line, in one pass over the line (an
// Aho-Corasick automaton), so the cost does not grow with the number of texts per line.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace tarvik {

class IdMatcher {
 public:
  explicit IdMatcher(const std::vector<platform::TextView>& patterns);

  /// Indexes of the patterns that occur in `line`, each once, in ascending order.
  void findIn(platform::TextView line, std::vector<uint32_t>& found);

 private:
  static constexpr uint32_t kNone = UINT32_MAX;

  // Ids share only short prefixes, so most nodes have one child: it is kept in the node, and
  // only further children go into the edge table.
  struct Node {
    uint32_t fail = 0;              ///< Longest proper suffix that is also a trie node.
    uint32_t output = kNone;        ///< Nearest node on the fail chain that ends a pattern.
    uint64_t seenInLine = 0;        ///< Line stamp, so a pattern is reported once per line.
    uint32_t firstPattern = kNone;  ///< A pattern ending here; nextPattern_ chains the others.
    uint32_t parent = 0;
    uint32_t depth = 0;
    uint32_t firstChild = kNone;
    char16_t unit = 0;          ///< The unit on the edge from the parent.
    bool moreChildren = false;  ///< Children besides the first are in the edge table.
  };

  /// A slot of the edge table: open addressing, so a look-up touches one place in memory.
  struct Edge {
    uint64_t key = kNoEdge;  ///< node << 16 | unit
    uint32_t child = 0;
  };
  static constexpr uint64_t kNoEdge = UINT64_MAX;

  uint32_t child(uint32_t node, char16_t unit) const;
  /// The slot of `key`: the one holding it, or the empty one where it would go.
  size_t slotOf(uint64_t key) const;
  void addEdge(uint64_t key, uint32_t child);
  uint32_t addChild(uint32_t node, char16_t unit);
  void linkFailures();
  void report(uint32_t node, std::vector<uint32_t>& found);

  bool endsPattern(uint32_t node) const { return nodes_[node].firstPattern != kNone; }

  std::vector<Node> nodes_;
  /// For each pattern, the next one ending at the same node (ids may repeat), or kNone.
  std::vector<uint32_t> nextPattern_;
  /// Every child but the first of its node, at most half full.
  std::vector<Edge> edges_;
  size_t edgeCount_ = 0;
  uint64_t lineStamp_ = 0;
};

}  // namespace tarvik
