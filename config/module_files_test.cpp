// Module files: the folder walk, its order and what it leaves out.
#include "config/module_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/test_files.h"

namespace brenn::config {
namespace {

// Builds a small tree on disk, collects its module files and compares the paths, cut to start at
// "walk", with one expected string, so a missing, extra or misplaced file fails alike.
// Predefined.xml and link.txt must not appear. c.os is there with "os" passed as an extension,
// d.md with its path passed beside the root. A second test covers the splitting of a file list
// into lines.
TEST(ModuleFiles, WalksFoldersForModulesInSortedOrder) {
  for (const char* file :
       {"walk/CommonModules/Склад/Ext/Module.bsl", "walk/Catalogs/Б/Ext/ManagerModule.bsl",
        "walk/Catalogs/Б/Ext/Predefined.xml", "walk/b.txt", "walk/a/ОбщийМодуль.Цены.Модуль.txt",
        "walk/c.os", "walk/d.md", "walk/Documents/Заказ/Forms/Ф/Ext/Form/Module.bsl"}) {
    std::filesystem::create_directories(
        std::filesystem::u8path(platform::testPath(file)).parent_path());
    platform::writeTestFile(file, "");
  }
  const std::string root = platform::testPath("walk");
  // A system that refuses to create links leaves the test valid: link.txt is then simply absent.
  std::error_code ignored;
  std::filesystem::create_symlink(std::filesystem::u8path(root + "/b.txt"),
                                  std::filesystem::u8path(root + "/link.txt"), ignored);
  std::vector<std::string> files;
  platform::ErrorText error;
  ASSERT_TRUE(collectModuleFiles({root, root + "/d.md"}, {"os"}, files, error));
  std::string found;
  for (const std::string& file : files)
    found += file.substr(file.find("walk")) + "\n";
  // Capitals sort before small letters, so Documents precedes a.
  EXPECT_EQ(found,
            "walk/Catalogs/Б/Ext/ManagerModule.bsl\n"
            "walk/CommonModules/Склад/Ext/Module.bsl\n"
            "walk/Documents/Заказ/Forms/Ф/Ext/Form/Module.bsl\n"
            "walk/a/ОбщийМодуль.Цены.Модуль.txt\n"
            "walk/b.txt\n"
            "walk/c.os\n"
            "walk/d.md\n");
  EXPECT_EQ(commonModuleNames(files), (std::vector<platform::Text>{u"Склад", u"Цены"}));
}

// The last line counts without a line end, and inner spaces stay.
TEST(ModuleFiles, ListLinesDropLineEndsAndEmptyLines) {
  EXPECT_EQ(listLines("a.txt\r\n\nb c.txt\nlast"),
            (std::vector<std::string>{"a.txt", "b c.txt", "last"}));
}

}  // namespace
}  // namespace brenn::config
