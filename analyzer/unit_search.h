// A search of a text for a unit or either of two, four units at a time.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/text.h"

namespace brenn {

using platform::TextView;

/// The first position from `from` on that holds `a` or `b`, or npos. Four units at a time (the
/// first in the low lane, as on the little-endian targets): a lane of `x` is zero where the text
/// has the unit, and the borrow trick sets the top bit of the first such lane, and of later
/// lanes only.
inline size_t findEither(TextView text, size_t from, char16_t a, char16_t b) {
  constexpr uint64_t kLowBits = 0x0001000100010001u;
  constexpr uint64_t kHighBits = 0x8000800080008000u;
  const uint64_t as = kLowBits * a;
  const uint64_t bs = kLowBits * b;
  size_t at = from;
  for (; at + 4 <= text.size(); at += 4) {
    uint64_t units = 0;
    std::memcpy(&units, text.data() + at, sizeof units);
    const uint64_t x = units ^ as;
    const uint64_t y = units ^ bs;
    const uint64_t found = (((x - kLowBits) & ~x) | ((y - kLowBits) & ~y)) & kHighBits;
    if (found != 0)
      return at + static_cast<size_t>(__builtin_ctzll(found)) / 16;
  }
  for (; at < text.size(); ++at) {
    if (text[at] == a || text[at] == b)
      return at;
  }
  return TextView::npos;
}

/// The first position from `from` on that holds `unit`, or npos; four units at a time.
inline size_t findUnit(TextView text, size_t from, char16_t unit) {
  return findEither(text, from, unit, unit);
}

}  // namespace brenn
