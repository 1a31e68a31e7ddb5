// Scratch folders: each new and of its own, emptied on request, gone with their object.
#include "platform/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(ScratchFolder, OwnFolderRemovedWithEverythingInIt) {
  fs::path kept;
  {
    const ScratchFolder first;
    const ScratchFolder second;
    EXPECT_NE(first.path(), second.path());
    EXPECT_TRUE(fs::is_empty(first.path()));
    fs::create_directories(first.file("Каталог/вложенный"));
    std::ofstream(first.file("Каталог/вложенный/файл.txt")) << "text";
    kept = first.path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(ScratchFolder, ClearKeepsTheFolder) {
  const ScratchFolder folder;
  fs::create_directories(folder.file("a/b"));
  std::ofstream(folder.file("c.txt")) << "text";
  folder.clear();
  EXPECT_TRUE(fs::is_directory(folder.path()));
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace platform
