// Tests of module loading: decoding, the byte-order mark and load failures.
#include "analyzer/module_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/file.h"
#include "platform/test_files.h"

namespace brenn {
namespace {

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
  EXPECT_FALSE(text.load(platform::utf8ToUtf16(platform::testPath(""))));
  const Text error = text.errorText().text();
  EXPECT_TRUE(error == platform::errorDescription(EISDIR) ||
              error == platform::errorDescription(EACCES))
      << platform::utf16ToUtf8(error);
}

}  // namespace
}  // namespace brenn
