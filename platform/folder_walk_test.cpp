// Tests of the walk of folders: what it finds and leaves out, on one thread and on several.
#include "platform/folder_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/test_files.h"

namespace platform {
namespace {

// The paths with "/" between the folders, sorted, one a line.
std::string listed(std::vector<Text> paths) {
  std::sort(paths.begin(), paths.end());
  std::string lines;
  for (const Text& path : paths) {
    std::string line = utf8(path);
    std::replace(line.begin(), line.end(), '\\', '/');
    lines += line + "\n";
  }
  return lines;
}

TEST(FolderWalk, FindsTheRegularFilesOfEveryLevelButNotLinks) {
  for (const char* file : {"tree/a.txt", "tree/Документы/Заказ/Ext/ObjectModule.brn",
                           "tree/Документы/Заказ.xml", "tree/b/c/d/e/deep.txt", "tree/b/.hidden"}) {
    std::filesystem::create_directories(std::filesystem::u8path(testPath(file)).parent_path());
    writeTestFile(file, "");
  }
  const std::string root = testPath("tree");
  std::filesystem::create_directories(std::filesystem::u8path(root + "/empty"));
  // Where the system lets links be made, neither the file nor the folder they lead to is found
  // again through them.
  std::error_code ignored;
  std::filesystem::create_symlink(std::filesystem::u8path(root + "/a.txt"),
                                  std::filesystem::u8path(root + "/link.txt"), ignored);
  std::filesystem::create_directory_symlink(std::filesystem::u8path(root + "/b"),
                                            std::filesystem::u8path(root + "/linked"), ignored);
  for (unsigned threads : {1u, 4u}) {
    std::vector<Text> files{u"kept"};
    ASSERT_TRUE(findFiles(utf8ToUtf16(root), threads, files)) << threads;
    EXPECT_EQ(files.front(), u"kept");
    files.erase(files.begin());
    EXPECT_EQ(listed(files),
              "a.txt\n"
              "b/.hidden\n"
              "b/c/d/e/deep.txt\n"
              "Документы/Заказ.xml\n"
              "Документы/Заказ/Ext/ObjectModule.brn\n")
        << threads;
  }
}

TEST(FolderWalk, AFolderThatCannotBeListedFailsTheWalk) {
  std::vector<Text> files;
  errno = 0;
  EXPECT_FALSE(findFiles(utf8ToUtf16(testPath("no such folder")), 4, files));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(files.empty());
}

}  // namespace
}  // namespace platform
