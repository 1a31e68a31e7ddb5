/*
 * Checks upper-casing and letter classification on Latin and Cyrillic samples, with digits, spaces
 * and signs that must stay unchanged or be refused.
 */
#include "platform/letters.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UpperText, LatinAndCyrillic) {
  EXPECT_EQ(upperText(u"КонецПроцедуры endprocedure ёЁе"), u"КОНЕЦПРОЦЕДУРЫ ENDPROCEDURE ЁЁЕ");
  EXPECT_EQ(upperText(u"_~09.,"), u"_~09.,");
  // The capital of U+00FF is U+0178, outside Latin-1, so no fixed offset gives it.
  EXPECT_EQ(upperText(u"àÿ"), u"ÀŸ");
}

TEST(IsLetter, Classes) {
  for (char16_t c : Text(u"azAZаяАЯёЁé"))
    EXPECT_TRUE(isLetter(c)) << int(c);
  for (char16_t c : Text(u"09_~ .\u00A0\u2116"))
    EXPECT_FALSE(isLetter(c)) << int(c);
}

}  // namespace
}  // namespace platform
