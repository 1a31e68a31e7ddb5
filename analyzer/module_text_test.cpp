// Tests of module decoding: UTF-8, invalid bytes and the byte-order mark.
#include "analyzer/module_text.h"

#include <gtest/gtest.h>

#include <string>

namespace brenn {
namespace {

TEST(ModuleText, DecodesUtf8AndReplacesInvalidBytes) {
  ModuleText text;
  ASSERT_TRUE(text.decode("\xD0\x9F\xD1\x80\xC8\xE2"));
  EXPECT_EQ(text.text(), u"Пр\uFFFD\uFFFD");
}

TEST(ModuleText, SkipsTheByteOrderMarkAndStopsAtAZeroUnit) {
  ModuleText text;
  ASSERT_TRUE(text.decode(std::string("\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\r\n\0А", 14)));
  EXPECT_EQ(text.text(), u"При\r\n");
  EXPECT_EQ(*text.sharedText(), std::u16string(u"При\r\n\0А", 7));
}

}  // namespace
}  // namespace brenn
