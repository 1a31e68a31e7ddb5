// Identity set: the first path of each lookup key.
#include "configuration/sources/identity_set.h"

namespace brenn::configuration {

// Keeps the first path met under each key: emplace leaves an existing entry alone, so a third file
// with the same identity is also reported against the first, not the second.
bool IdentitySet::admit(const ModuleIdentity& identity, const std::string& path,
                        std::vector<std::string>& warnings) {
  const Text key = identity.kind ? lookupKey(identity) : u"/" + platform::pathFromBytes(path);
  const auto [first, isNew] = firstPaths_.emplace(key, path);
  if (!isNew)
    warnings.push_back(path + ": warning: the module " + platform::utf16ToUtf8(identity.name()) +
                       " is also " + first->second + "; only that one is taken");
  return isNew;
}

}  // namespace brenn::configuration
