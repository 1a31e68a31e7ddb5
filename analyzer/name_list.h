// A bilingual list of names, looked up as whole words without regard to letter case.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analyzer/first_unit_lengths.h"
#include "platform/letters.h"
#include "platform/text.h"

namespace brenn {

using platform::Text;
using platform::TextView;

class NameList;

/// A candidate name looked up in several lists: upper-cased and hashed once, by the first list
/// whose lengths admit it; the tags it has in a list are kept for the next question to that list.
class NameKey {
 public:
  explicit NameKey(TextView name) : name_(name) {}
  NameKey(const NameKey&) = delete;
  NameKey& operator=(const NameKey&) = delete;

  TextView name() const { return name_; }

 private:
  friend class NameList;

  /// Longer names are upper-cased afresh by each list.
  static constexpr size_t kShortName = 64;

  TextView name_;
  mutable bool prepared_ = false;
  mutable uint32_t hash_ = 0;
  mutable const NameList* taggedBy_ = nullptr;
  mutable uint64_t tags_ = 0;
  mutable std::array<char16_t, kShortName> upper_;
};

class NameList {
 public:
  /// Appends a copy of `name` with the tags it has besides those of its equal entries; a name
  /// may occur more than once.
  void add(TextView name, uint64_t tags = 0);
  /// Makes room for `count` more entries, so that adding them regrows nothing.
  void reserve(size_t count);
  /// True when some entry has the same length and equals `name` upper-cased unit by unit.
  bool contains(TextView name) const { return contains(NameKey(name)); }
  bool contains(const NameKey& key) const {
    return (lengths_ & lengthBit(key.name().size())) != 0 && find(key) >= 0;
  }
  /// The tags of all entries equal to the name; 0 when there is none.
  uint64_t tagsOf(const NameKey& key) const;

  /// How many names were added.
  size_t size() const { return entries_.size(); }
  /// The name added i-th, as it was written.
  TextView nameAt(size_t i) const {
    return TextView(texts_).substr(entries_[i].at, entries_[i].length);
  }

 private:
  /// A distinct upper-cased name: its first entry and where it lies in `uppers_`, so that a
  /// comparison reads the slot and the one buffer of names only.
  struct Slot {
    /// -1 for an empty slot.
    int32_t entry = -1;
    uint32_t hash = 0;
    uint32_t upperAt = 0;
    uint32_t length = 0;
  };

  /// The first entry equal to the name, or -1.
  int32_t find(const NameKey& key) const;
  /// The slot of `upper` in the index: the one holding an equal entry, or the empty one
  /// where it would go.
  size_t slotOf(TextView upper, uint32_t hash) const;
  /// Enters the entry whose upper-cased name ends `uppers_` into the index unless an equal one
  /// is there already, which keeps the buffer from holding it twice; gives the first equal entry.
  size_t index(size_t entry, size_t upperAt);
  /// Rebuilds the index with room for at least `least` slots.
  void growIndex(size_t least);
  TextView upperOf(const Slot& slot) const {
    return TextView(uppers_).substr(slot.upperAt, slot.length);
  }

  /// Where an added name lies in `texts_`.
  struct Entry {
    uint32_t at;
    uint32_t length;
  };

  std::vector<Entry> entries_;
  /// The added names side by side, as they were written: a name costs no allocation of its own.
  Text texts_;
  /// The distinct names upper-cased unit by unit, side by side.
  Text uppers_;
  /// By entry; only the first of equal entries holds the tags of all.
  std::vector<uint64_t> tags_;
  /// Bit n set when some entry has n units (bit 63: 63 or more), so most candidates are
  /// rejected before they are upper-cased.
  uint64_t lengths_ = 0;
  /// The same lengths by the entries' first units: a candidate of a known length whose first
  /// letter no entry of that length has is rejected as cheaply.
  FirstUnitLengths lengthsByFirstUnit_;
  /// Open-addressing hash index over the distinct upper texts.
  std::vector<Slot> slots_;
};

}  // namespace brenn
