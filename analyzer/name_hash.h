// Names compared and hashed without regard to letter case, as the host compares them: the hash
// that the indexes of upper-cased names go by (the name lists', the string references', the
// configuration's), FNV-1a over the units, as names are short and a cheap hash beats a strong one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text.h"

namespace brenn {

class NameHash {
 public:
  /// `seed` tells apart names of different scopes.
  explicit NameHash(uint32_t seed = 0) : value_(2166136261u ^ seed) {}
  void add(char16_t unit) { value_ = (value_ ^ unit) * 16777619u; }
  uint32_t value() const { return value_; }

 private:
  uint32_t value_;
};

/// The hash of a name that is upper-cased already.
inline uint32_t hashOfUpper(platform::TextView upper) {
  NameHash hash;
  for (char16_t unit : upper)
    hash.add(unit);
  return hash.value();
}

/// True when the names are equal without regard to letter case, as the host compares names.
bool sameName(platform::TextView a, platform::TextView b);

/// The hash of a name upper-cased unit by unit, so that names sameName holds equal hash alike.
uint32_t caselessHash(platform::TextView name, uint32_t seed = 0);

/// Hash and equality of names without regard to letter case, for hash tables keyed by views.
struct CaselessHash {
  size_t operator()(platform::TextView name) const { return caselessHash(name); }
};
struct CaselessEqual {
  bool operator()(platform::TextView a, platform::TextView b) const { return sameName(a, b); }
};

}  // namespace brenn
