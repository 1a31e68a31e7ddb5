// Tests of paths between the kit's path text and std::filesystem: a file made by its path text
// is found by a folder walk under the same text, whatever bytes its name has.
#include "platform/file_system_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/test_files.h"

namespace platform {
namespace {

TEST(FileSystemPath, NamesFoundByAWalkAreTheNamesGiven) {
  const Text folder = pathFromBytes(testPath("walked"));
  std::filesystem::create_directories(fileSystemPath(folder + u"/sub"));
  for (const std::string& name : kGivenFileNames) {
    FILE* file = openFile(folder + u"/sub/" + pathFromBytes(name), "wb");
    ASSERT_NE(file, nullptr) << name;
    std::fclose(file);
  }
  const std::filesystem::path root = fileSystemPath(folder);
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file())
      continue;
    const std::filesystem::path relative = entry.path().lexically_relative(root);
    EXPECT_EQ(pathText(relative.parent_path()), u"sub");
    found.push_back(pathToBytes(pathText(relative.filename())));
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names = kGivenFileNames;
  std::sort(names.begin(), names.end());
  EXPECT_EQ(found, names);
}

}  // namespace
}  // namespace platform
