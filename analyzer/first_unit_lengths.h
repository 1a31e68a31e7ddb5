// The lengths of a set of names by their upper-cased first unit: a word that no name of its
// length begins like is told apart with one look, before it is upper-cased or hashed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/letters.h"
#include "platform/text.h"

namespace brenn {

/// The bit of a length in a set of lengths: bit n for n units, bit 63 for 63 units and more.
constexpr uint64_t lengthBit(size_t length) { return uint64_t{1} << (length < 63 ? length : 63); }

class FirstUnitLengths {
 public:
  /// Where the names beginning like `name`, which is not empty, are kept: its upper-cased first
  /// unit modulo 64.
  static size_t slotOf(platform::TextView name) { return platform::upperUnit(name[0]) & 63; }

  /// Counts in a name; an empty one has no first unit and is left out.
  void add(platform::TextView name) {
    if (!name.empty())
      bySlot_[slotOf(name)] |= lengthBit(name.size());
  }
  /// Counts in every name of `other`.
  void add(const FirstUnitLengths& other) {
    for (size_t slot = 0; slot < bySlot_.size(); ++slot)
      bySlot_[slot] |= other.bySlot_[slot];
  }
  /// True when some name counted in begins like `word` and is as long; false for an empty word.
  bool admits(platform::TextView word) const {
    return !word.empty() && admits(slotOf(word), word.size());
  }
  /// The same for a word of `length` units whose slotOf is known.
  bool admits(size_t slot, size_t length) const { return (bySlot_[slot] & lengthBit(length)) != 0; }
  /// The lengths of all the names counted in, whatever their first unit.
  uint64_t lengths() const {
    uint64_t all = 0;
    for (uint64_t lengths : bySlot_)
      all |= lengths;
    return all;
  }

 private:
  std::array<uint64_t, 64> bySlot_{};
};

}  // namespace brenn
