// The hash that the indexes of upper-cased names go by, the name lists' and the string
// references': FNV-1a over the units, as names are short and a cheap hash beats a strong one.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace brenn {

class NameHash {
 public:
  void add(char16_t unit) { value_ = (value_ ^ unit) * 16777619u; }
  uint32_t value() const { return value_; }

 private:
  uint32_t value_ = 2166136261u;
};

/// The hash of a name that is upper-cased already.
inline uint32_t hashOfUpper(platform::TextView upper) {
  NameHash hash;
  for (char16_t unit : upper)
    hash.add(unit);
  return hash.value();
}

}  // namespace brenn
