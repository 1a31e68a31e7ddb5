// A set of names without regard to letter case, for the passes that keep each name once: the
// first few are compared one by one, as most sets stay that small, and the set hashes them all
// once it outgrows that, so that a definition of thousands of names costs no more per name.
#pragma once

#include <unordered_set>
#include <vector>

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
    if (hashed_.empty() && listed_.size() < kListed) {
      listed_.push_back(name);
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
    for (platform::TextView listed : listed_) {
      if (sameName(listed, name))
        return true;
    }
    return false;
  }

 private:
  static constexpr size_t kListed = 16;

  std::vector<platform::TextView> listed_;
  std::unordered_set<platform::TextView, CaselessHash, CaselessEqual> hashed_;
};

}  // namespace brenn
