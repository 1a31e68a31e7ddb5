// Name lists with a hash index over the upper-cased entries, so a lookup upper-cases the
// candidate once and compares it with at most a few entries.
#include "analyzer/name_list.h"

#include <cstring>

#include "analyzer/name_hash.h"
#include "platform/letters.h"

namespace brenn {

// An entry is appended for every call, even for a name already present, so `entries_` and `tags_`
// grow in step while the index holds distinct names only.
void NameList::add(TextView name, uint64_t tags) {
  // Keeps at least two slots per entry, so a probe is sure to meet an empty slot. The fifth name
  // asks for 10 slots, more than the first 8, and the index grows to 16.
  if (2 * (entries_.size() + 1) > slots_.size())
    growIndex(2 * (entries_.size() + 1));
  entries_.push_back({static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(name.size())});
  texts_.append(name);
  tags_.push_back(0);
  lengths_ |= lengthBit(name.size());
  lengthsByFirstUnit_.add(name);
  const size_t upperAt = uppers_.size();
  for (char16_t unit : name)
    uppers_.push_back(platform::upperUnit(unit));
  // For a repeated name `index` gives the first equal entry, which gathers the tags; the new entry
  // keeps 0.
  tags_[index(entries_.size() - 1, upperAt)] |= tags;
}

void NameList::reserve(size_t count) {
  const size_t total = entries_.size() + count;
  entries_.reserve(total);
  tags_.reserve(total);
  if (2 * total > slots_.size())
    growIndex(2 * total);
}

int32_t NameList::find(const NameKey& key) const {
  const TextView name = key.name_;
  // A list without names returns here, as `lengths_` is 0; `slotOf` must not run on an index
  // without slots.
  if (!(lengths_ & lengthBit(name.size())) || (!name.empty() && !lengthsByFirstUnit_.admits(name)))
    return -1;
  if (name.size() > NameKey::kShortName) {
    const Text upperName = platform::upperText(name);
    return slots_[slotOf(upperName, hashOfUpper(upperName))].entry;
  }
  // The upper-cased units and hash depend on the name alone, so what one list prepares serves the
  // next.
  if (!key.prepared_) {
    key.prepared_ = true;
    NameHash hash;
    for (size_t i = 0; i < name.size(); ++i) {
      key.upper_[i] = platform::upperUnit(name[i]);
      hash.add(key.upper_[i]);
    }
    key.hash_ = hash.value();
  }
  return slots_[slotOf(TextView(key.upper_.data(), name.size()), key.hash_)].entry;
}

uint64_t NameList::tagsOf(const NameKey& key) const {
  // Only the last list asked is remembered, and a later `add` to it does not refresh the kept
  // answer.
  if (key.taggedBy_ != this) {
    const int32_t entry = find(key);
    key.taggedBy_ = this;
    key.tags_ = entry >= 0 ? tags_[entry] : 0;
  }
  return key.tags_;
}

size_t NameList::slotOf(TextView upper, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  // The size is a power of two, so the mask wraps the probe: with 8 slots, slot 7 is followed by
  // 0.
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot& candidate = slots_[slot];
    // Equal lengths are known, so the units are compared as bytes, as memcmp does it fastest.
    if (candidate.entry < 0 || (candidate.hash == hash && candidate.length == upper.size() &&
                                std::memcmp(upperOf(candidate).data(), upper.data(),
                                            upper.size() * sizeof(char16_t)) == 0))
      return slot;
  }
}

size_t NameList::index(size_t entry, size_t upperAt) {
  const TextView upper = TextView(uppers_).substr(upperAt);
  const uint32_t hash = hashOfUpper(upper);
  Slot& slot = slots_[slotOf(upper, hash)];
  // The name is known already, so its upper-cased copy is cut off the buffer again.
  if (slot.entry >= 0) {
    uppers_.resize(upperAt);
    return static_cast<size_t>(slot.entry);
  }
  slot = {static_cast<int32_t>(entry), hash, static_cast<uint32_t>(upperAt),
          static_cast<uint32_t>(upper.size())};
  return entry;
}

void NameList::growIndex(size_t least) {
  size_t size = slots_.empty() ? 8 : 2 * slots_.size();
  while (size < least)
    size *= 2;
  std::vector<Slot> old(size, Slot());
  old.swap(slots_);
  // The names are distinct, so each goes to the first free slot from its hash.
  const size_t mask = slots_.size() - 1;
  // Slots move whole: the stored hash gives the new place, and `upperAt` stays valid because
  // `uppers_` is untouched.
  for (const Slot& moved : old) {
    if (moved.entry < 0)
      continue;
    size_t slot = moved.hash & mask;
    while (slots_[slot].entry >= 0)
      slot = (slot + 1) & mask;
    slots_[slot] = moved;
  }
}

}  // namespace brenn
