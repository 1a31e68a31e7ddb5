// Tests of module loading: decoding, the byte-order mark, line delivery and load failures.
#include "analyzer/module_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/test_files.h"

namespace brenn {
namespace {

// Every line as delivered, with its number.
std::vector<std::string> linesOf(ModuleText& text) {
  std::vector<std::string> lines;
  while (text.nextLine()) {
    const TextView line =
        text.text().substr(text.lineBegin(), text.nextLineBegin() - text.lineBegin());
    lines.push_back(std::to_string(text.lineNumber()) + ":" + platform::utf16ToUtf8(line));
  }
  return lines;
}

TEST(ModuleText, DeliversLines) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\xEF\xBB\xBF", {}},
      {"a\nb", {"1:a\n", "2:b"}},
      {"\xEF\xBB\xBFА = 1;\r\n\r\nКонец\r\n", {"1:А = 1;\r\n", "2:\r\n", "3:Конец\r\n"}},
      {"one\rtwo\r", {"1:one\rtwo\r"}},
      // What follows a zero byte is invisible.
      {std::string("x\ny\0z\nw", 7), {"1:x\n", "2:y"}},
      // Line feeds at every place of a group of four units, and units that differ from a line
      // feed in one bit.
      {"\n12\n4567\n9abc\nef\x0B\x08\x0E\x1A\x02\n\n\n",
       {"1:\n", "2:12\n", "3:4567\n", "4:9abc\n", "5:ef\x0B\x08\x0E\x1A\x02\n", "6:\n", "7:\n"}},
      {"Ѐ\n\u010A\n\u0A0A", {"1:Ѐ\n", "2:\u010A\n", "3:\u0A0A"}},
  };
  for (const Case& c : cases) {
    ModuleText text;
    ASSERT_TRUE(text.decode(c.bytes));
    EXPECT_EQ(linesOf(text), c.lines) << c.bytes;
    EXPECT_FALSE(text.nextLine()) << c.bytes;
  }
}

TEST(ModuleText, DecodesUtf8AndReplacesInvalidBytes) {
  ModuleText text;
  ASSERT_TRUE(text.decode("\xD0\x9F\xD1\x80\xC8\xE2"));
  EXPECT_EQ(text.text(), u"Пр\uFFFD\uFFFD");
}

TEST(ModuleText, LoadsFile) {
  ModuleText text;
  ASSERT_TRUE(
      text.load(platform::writeTestFile("модуль.txt", "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\r\n")));
  EXPECT_EQ(text.text(), u"При\r\n");
}

TEST(ModuleText, UnreadablePathsGiveRuntimeText) {
  ModuleText text;
  EXPECT_FALSE(text.load(u"/nonexistent/folder/module.txt"));
  EXPECT_EQ(text.errorText().text(), platform::errorDescription(ENOENT));
  // A folder: some systems refuse to open it, others open it and fail the read.
  EXPECT_FALSE(text.load(platform::utf8ToUtf16(testing::TempDir())));
  const Text error = text.errorText().text();
  EXPECT_TRUE(error == platform::errorDescription(EISDIR) ||
              error == platform::errorDescription(EACCES))
      << platform::utf16ToUtf8(error);
}

}  // namespace
}  // namespace brenn
