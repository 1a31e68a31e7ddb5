// Tests of reading files whole: the bytes as they stand, and the message of each failure.
#include "platform/file_contents.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/file.h"
#include "platform/file_system_path.h"
#include "platform/test_files.h"

namespace platform {
namespace {

TEST(FileContents, ReadsTheBytesAsTheyStand) {
  const std::string module("\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\r\n\0\xFF", 13);
  const struct {
    const char* name;
    std::string bytes;
    int64_t limit;
  } cases[] = {
      {"модуль.txt", module, kLongestModule},
      {"empty.txt", "", kLongestModule},
      {"at_limit.txt", module, static_cast<int64_t>(module.size())},
      {"list.txt", module, kAnyLength},
  };
  for (const auto& c : cases) {
    std::string bytes = "left over";
    ErrorText error;
    EXPECT_TRUE(readFileContents(writeTestFile(c.name, c.bytes), bytes, error, c.limit)) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
    EXPECT_TRUE(error.empty()) << c.name;
  }
}

// A file that tells a size past the limit fails before a byte of it is read, with that size.
TEST(FileContents, FailuresGiveTheAnalyzersMessages) {
  const Text longest = writeTestFile("longest.txt", "");
  std::filesystem::resize_file(fileSystemPath(longest), kLongestModule + 1);
  const struct {
    Text path;
    int64_t limit;
    Text message;
  } cases[] = {
      {u"/nonexistent/folder/module.txt", kLongestModule, errorDescription(ENOENT)},
      {longest, kLongestModule, u"Ошибка выделения памяти в размере: 2147483648"},
      {writeTestFile("past_limit.txt", "12345"), 4, u"Ошибка выделения памяти в размере: 5"},
  };
  for (const auto& c : cases) {
    std::string bytes = "left over";
    ErrorText error;
    EXPECT_FALSE(readFileContents(c.path, bytes, error, c.limit)) << utf8(c.path);
    EXPECT_EQ(error.text(), c.message) << utf8(c.path);
    EXPECT_EQ(bytes, "") << utf8(c.path);
  }
  std::filesystem::remove(fileSystemPath(longest));

  // A folder: some systems refuse to open it, others open it and fail the read.
  std::string bytes;
  ErrorText error;
  EXPECT_FALSE(readFileContents(utf8ToUtf16(testPath("")), bytes, error));
  EXPECT_TRUE(error.text() == errorDescription(EISDIR) || error.text() == errorDescription(EACCES))
      << utf8(error.text());
}

#ifndef _WIN32
// The files of /proc tell a size of 0: the reading stops one byte past the limit.
TEST(FileContents, FileThatTellsNoSizeStopsPastTheLimit) {
  std::string bytes;
  ErrorText error;
  EXPECT_FALSE(readFileContents(u"/proc/self/status", bytes, error, 10));
  EXPECT_EQ(error.text(), u"Ошибка выделения памяти в размере: 11");
  EXPECT_TRUE(readFileContents(u"/proc/self/status", bytes, error));
  EXPECT_EQ(bytes.rfind("Name:", 0), 0u) << bytes;
}
#endif

}  // namespace
}  // namespace platform
