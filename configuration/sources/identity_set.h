// The identities of the modules taken so far, so that each module of a configuration is counted
// once however many inputs hold it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "configuration/sources/module_identity.h"

namespace brenn::configuration {

class IdentitySet {
 public:
  /// True for the first module with `identity`; false for one met again, with
  /// "PATH: warning: ..." naming both files appended to `warnings`. A file of no kind is known by
  /// its stem alone, which distinct files share ("a/z.txt", "b/z.txt", "a\\z.txt" on POSIX):
  /// such a file is met again only under the same path.
  bool admit(const ModuleIdentity& identity, const std::string& path,
             std::vector<std::string>& warnings);

 private:
  // The lookup key of each identity taken (for a file of no kind, "/" and its path, which no
  // key holds), and the file it came from.
  std::unordered_map<Text, std::string> firstPaths_;
};

}  // namespace brenn::configuration
