// The replacing file: complete files move over their names, failed or abandoned ones leave
// nothing behind.
#include "platform/replacing_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/test_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

size_t filesIn(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(ReplacingFile, CommitReplacesAbandonLeavesTheOldFile) {
  const fs::path folder = fs::u8path(testPath("replacing"));
  fs::create_directories(folder);
  const fs::path target = folder / fs::u8path("Файл.txt");
  std::ofstream(target, std::ios::binary) << "old";
  {
    ReplacingFile file;
    ASSERT_TRUE(file.open(target.u16string()));
    file.write("never committed");
    EXPECT_EQ(filesIn(folder), 2u);  // the old file and the temporary one
  }
  EXPECT_EQ(contents(target), "old");
  EXPECT_EQ(filesIn(folder), 1u);

  ReplacingFile file;
  ASSERT_TRUE(file.open(target.u16string()));
  file.write("new ");
  file.write("text");
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(contents(target), "new text");
  EXPECT_EQ(filesIn(folder), 1u);
}

TEST(ReplacingFile, FailuresKeepTheErrorNumber) {
  ReplacingFile missingFolder;
  errno = 0;
  EXPECT_FALSE(missingFolder.open(utf8ToUtf16(testPath("no such folder/x.txt"))));
  EXPECT_EQ(errno, ENOENT);

  // A folder standing at the name cannot be replaced by a file; the temporary file goes.
  const fs::path folder = fs::u8path(testPath("occupied"));
  fs::create_directories(folder / "name");
  ReplacingFile file;
  ASSERT_TRUE(file.open((folder / "name").u16string()));
  file.write("text");
  EXPECT_FALSE(file.commit());
  EXPECT_NE(errno, 0);
  EXPECT_EQ(filesIn(folder), 1u);
  EXPECT_TRUE(fs::is_directory(folder / "name"));
}

}  // namespace
}  // namespace platform
