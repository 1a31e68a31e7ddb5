// The replacing file: complete files move over their names, failed or abandoned ones leave
// nothing behind.
#include "platform/replacing_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// Two threads of one process replace the same file over and over, flushed to the disk: each
// opens temporary files of its own names, and the file is always one of the texts whole. Windows
// refuses a move over a file that another move is replacing at that moment: that commit then
// fails and leaves the file as it was.
TEST(ReplacingFile, TwoThreadsReplaceOneFile) {
  const fs::path folder = fs::u8path(testPath("two threads"));
  fs::create_directories(folder);
  const fs::path target = folder / "shared.index";
  constexpr int kRounds = 40;
  const std::string texts[] = {std::string(40000, 'a'), std::string(30000, 'b')};
  std::vector<int> unopened(2, 0);
  std::vector<int> committed(2, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        ReplacingFile file;
        if (!file.open(target.u16string(), Flush::ToDisk)) {
          ++unopened[t];
          continue;
        }
        file.write(texts[t]);
        committed[t] += file.commit() ? 1 : 0;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(unopened, std::vector<int>({0, 0}));
  EXPECT_GT(committed[0], 0);
  EXPECT_GT(committed[1], 0);
  const std::string left = contents(target);
  EXPECT_TRUE(left == texts[0] || left == texts[1]) << left.size() << " bytes";
  EXPECT_EQ(filesIn(folder), 1u);
}

}  // namespace
}  // namespace platform
