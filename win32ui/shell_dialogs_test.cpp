// The filter list handed to the open-file dialog.
#include "win32ui/shell_dialogs.h"

#include <gtest/gtest.h>

#include "platform/wide_text.h"

namespace {

/// A literal with NULs inside, all of it but its own terminator.
template <size_t N>
platform::TextView withNuls(const char16_t (&literal)[N]) {
  return platform::TextView(literal, N - 1);
}

TEST(ShellDialogsTest, FilterBarsBecomeNulsEndingInTwo) {
  const struct {
    platform::TextView written;
    platform::TextView expected;
  } cases[] = {
      {u"cf файлы (*.cf)|*.cf||", withNuls(u"cf файлы (*.cf)\0*.cf\0\0")},
      {u"a|*.a|b|*.b||", withNuls(u"a\0*.a\0b\0*.b\0\0")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(win32ui::openFileFilter(c.written), platform::toWide(c.expected))
        << platform::utf16ToUtf8(c.written);
}

}  // namespace
