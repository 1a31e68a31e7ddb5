// Caseless names: the units upper-cased one by one, as the host's comparison does.
#include "analyzer/name_hash.h"

#include "platform/letters.h"

namespace brenn {

bool sameName(platform::TextView a, platform::TextView b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && platform::upperUnit(a[i]) != platform::upperUnit(b[i]))
      return false;
  }
  return true;
}

uint32_t caselessHash(platform::TextView name, uint32_t seed) {
  NameHash hash(seed);
  for (char16_t unit : name)
    hash.add(platform::upperUnit(unit));
  return hash.value();
}

}  // namespace brenn
