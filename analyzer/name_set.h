// A set of names without regard to letter case, for the passes that keep each name once: the
// first few are compared one by one, as most sets stay that small, and the set hashes them all
// once it outgrows that, so that a definition of thousands of names costs no more per name.
#pragma once

#include <array>
#include <cstddef>
#include <unordered_set>

#include "analyzer/name_hash.h"
#include "platform/text.h"

namespace brenn {

/// The views it holds point into texts that outlive the set.
class NameSet {
 public:
  /// True when no name equal to `name` was in the set, which now holds it.
  bool insert(platform::TextView name) {
    if (contains(name))
      return false;
    if (hashed_.empty() && listedCount_ < kListed) {
      listed_[listedCount_++] = name;
      return true;
    }
    if (hashed_.empty())
      hashed_.insert(listed_.begin(), listed_.end());
    hashed_.insert(name);
    return true;
  }

  bool contains(platform::TextView name) const {
    if (!hashed_.empty())
      return hashed_.count(name) != 0;
    for (size_t i = 0; i < listedCount_; ++i) {
      if (listed_[i].size() == name.size() && sameName(listed_[i], name))
        return true;
    }
    return false;
  }

 private:
  static constexpr size_t kListed = 16;

  // The first names, kept in the set itself: most sets never need more room than that.
  std::array<platform::TextView, kListed> listed_;
  size_t listedCount_ = 0;
  std::unordered_set<platform::TextView, CaselessHash, CaselessEqual> hashed_;
};

}  // namespace brenn
