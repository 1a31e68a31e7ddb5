// The user's cache folder from the XDG base directory variables, relative values ignored as the
// XDG rules ask.
#include <cstdlib>
#include <string>

#include "platform/user_cache_folder.h"

namespace platform {
namespace {

// The variable's value when it is an absolute path; empty otherwise.
std::string absoluteVariable(const char* name) {
  const char* const value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

Text userCacheFolder() {
  std::string base = absoluteVariable("XDG_CACHE_HOME");
  if (base.empty()) {
    const std::string home = absoluteVariable("HOME");
    if (home.empty())
      return {};
    base = home + "/.cache";
  }
  return pathFromBytes(base + "/brenn");
}

}  // namespace platform
