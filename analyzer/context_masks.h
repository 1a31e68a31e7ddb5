// The execution contexts of a module's lexems as stretches of lexems that share one mask: the
// mask changes only at preprocessor lines, so a module needs a record per line, not per lexem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brenn {

class ContextMasks {
 public:
  /// Gives the lexems from `first` on `mask`, up to the next stretch; stretches are given in
  /// the order of their lexems, and a second one at the same lexem replaces the first.
  void setFrom(int32_t first, uint8_t mask);
  /// The mask of lexem i; 0 before the first stretch.
  uint8_t maskOf(int32_t i) const;
  void clear();

 private:
  struct Stretch {
    int32_t first;
    uint8_t mask;
  };

  std::vector<Stretch> stretches_;
  /// The stretch maskOf found last: passes ask in lexem order, so the search goes on from
  /// there and a walk over the module stays linear.
  mutable size_t cursor_ = 0;
};

}  // namespace brenn
