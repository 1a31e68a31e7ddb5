// Names found by an open-addressing array of their hashes and indexes, so that a lookup touches
// one slot and compares one name; the names stay with their owner, who hands them over each time.
#pragma once

#include <cstdint>
#include <vector>

#include "analyzer/name_hash.h"
#include "platform/text.h"

namespace brenn::configuration {

class NameSlots {
 public:
  NameSlots() = default;
  /// The names nameOf(0) ... nameOf(count - 1), compared without regard to case; a name given
  /// twice keeps its first index.
  template <class NameOf>
  NameSlots(int32_t count, const NameOf& nameOf) {
    size_t size = 4;
    while (size < 2 * static_cast<size_t>(count))
      size *= 2;
    slots_.resize(count > 0 ? size : 0);
    for (int32_t index = 0; index < count; ++index) {
      const platform::TextView name = nameOf(index);
      const uint32_t hash = caselessHash(name);
      Slot& slot = slots_[slotOf(name, hash, nameOf)];
      if (slot.index < 0)
        slot = {hash, index};
    }
  }

  /// The index of `name`, or -1; `nameOf` gives the names the slots were made of.
  template <class NameOf>
  int32_t find(platform::TextView name, const NameOf& nameOf) const {
    return slots_.empty() ? -1 : slots_[slotOf(name, caselessHash(name), nameOf)].index;
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    /// -1 for an empty slot.
    int32_t index = -1;
  };

  // The slot holding `name`, or the empty one where it would go.
  template <class NameOf>
  size_t slotOf(platform::TextView name, uint32_t hash, const NameOf& nameOf) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.index < 0 || (slot.hash == hash && sameName(nameOf(slot.index), name)))
        return i;
    }
  }

  std::vector<Slot> slots_;
};

}  // namespace brenn::configuration
