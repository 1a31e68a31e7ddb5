// Stretches of context masks, searched on from the one found last.
#include "analyzer/context_masks.h"

#include <algorithm>

namespace brenn {

void ContextMasks::setFrom(int32_t first, uint8_t mask) {
  if (!stretches_.empty() && stretches_.back().first == first)
    stretches_.back().mask = mask;
  else
    stretches_.push_back({first, mask});
}

uint8_t ContextMasks::maskOf(int32_t i) const {
  if (stretches_.empty() || i < stretches_.front().first)
    return 0;
  // The cursor is past `i`, so only earlier stretches are searched. The check above guarantees one
  // starts at or before `i`, which keeps the subtraction from underflowing. With starts 1, 3, 6, 7
  // and cursor 3, lexem 4 moves it to 1.
  if (i < stretches_[cursor_].first) {
    const auto after = std::upper_bound(
        stretches_.begin(), stretches_.begin() + static_cast<std::ptrdiff_t>(cursor_), i,
        [](int32_t lexem, const Stretch& stretch) { return lexem < stretch.first; });
    cursor_ = static_cast<size_t>(after - stretches_.begin()) - 1;
  }
  while (cursor_ + 1 < stretches_.size() && stretches_[cursor_ + 1].first <= i)
    ++cursor_;
  return stretches_[cursor_].mask;
}

void ContextMasks::clear() {
  stretches_.clear();
  // A stale cursor could index past the stretches added next.
  cursor_ = 0;
}

}  // namespace brenn
