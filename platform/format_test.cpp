/*
 * Checks formatted texts against exact expected strings, covering padding, missing arguments and a
 * lone percent sign, then checks that an error message stops at 255 units.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include "platform/error_text.h"

namespace platform {
namespace {

TEST(FormatText, Conversions) {
  EXPECT_EQ(formatText(u"В строке %d символ '%c' (%d)", {12, u'!', 33}),
            u"В строке 12 символ '!' (33)");
  EXPECT_EQ(formatText(u"блок %s по адресу %d", {u"root", 0x7fffffffu}),
            u"блок root по адресу 2147483647");
  // 2^31 is the first value that turns negative as a 32-bit int.
  EXPECT_EQ(formatText(u"%d", {0x80000000u}), u"-2147483648");
  EXPECT_EQ(formatText(u"[%5d]", {42}), u"[   42]");
  EXPECT_EQ(formatText(u"100%% %s", {Text(u"x")}), u"100% x");
  EXPECT_EQ(formatText(u"%s и %s", {u"один"}), u"один и ");
  EXPECT_EQ(formatText(u"tail %", {}), u"tail %");
}

TEST(ErrorText, CutsAt255Units) {
  ErrorText error;
  error.assign(Text(300, u'я'));
  EXPECT_EQ(error.text(), Text(255, u'я'));
  // 254 letters plus the mark make exactly 255, so nothing is cut.
  EXPECT_FALSE(error.fail(u"%s!", Text(254, u'a')));
  EXPECT_EQ(error.text(), Text(254, u'a') + u"!");
  error.assign(u"50% готово");
  EXPECT_EQ(error.text(), u"50% готово");
}

}  // namespace
}  // namespace platform
