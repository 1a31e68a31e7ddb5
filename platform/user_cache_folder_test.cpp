// Tests of the user's cache folder as the environment names it.
#include "platform/user_cache_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

#ifdef _WIN32

TEST(UserCacheFolder, InTheLocalApplicationData) {
  _wputenv(L"LOCALAPPDATA=C:\\Users\\Ада\\AppData\\Local");
  EXPECT_EQ(userCacheFolder(), u"C:\\Users\\Ада\\AppData\\Local\\brenn");
  _wputenv(L"LOCALAPPDATA=");
  EXPECT_EQ(userCacheFolder(), u"");
}

#else

// Sets a variable for one case, or unsets it with a null value.
void setVariable(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

TEST(UserCacheFolder, FromTheXdgVariableElseHome) {
  const struct {
    const char* cacheHome;
    const char* home;
    Text expected;
  } cases[] = {
      {"/var/cache/ада", "/home/ада", u"/var/cache/ада/brenn"},
      {nullptr, "/home/ада", u"/home/ада/.cache/brenn"},
      {"", "/home/ада", u"/home/ада/.cache/brenn"},
      // A relative value is not a base folder by the XDG rules.
      {"cache", "/home/ада", u"/home/ада/.cache/brenn"},
      {nullptr, nullptr, u""},
      {nullptr, "relative", u""},
  };
  const char* const savedCacheHome = std::getenv("XDG_CACHE_HOME");
  const char* const savedHome = std::getenv("HOME");
  const std::string cacheHome = savedCacheHome ? savedCacheHome : "";
  const std::string home = savedHome ? savedHome : "";
  for (const auto& c : cases) {
    setVariable("XDG_CACHE_HOME", c.cacheHome);
    setVariable("HOME", c.home);
    EXPECT_EQ(userCacheFolder(), c.expected)
        << (c.cacheHome ? c.cacheHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
  }
  setVariable("XDG_CACHE_HOME", savedCacheHome ? cacheHome.c_str() : nullptr);
  setVariable("HOME", savedHome ? home.c_str() : nullptr);
}

#endif

}  // namespace
}  // namespace platform
