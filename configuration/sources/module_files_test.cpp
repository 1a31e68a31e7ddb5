// Module files: the folder walk, its order and what it leaves out.
#include "configuration/sources/module_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/test_files.h"

namespace brenn::configuration {
namespace {

TEST(ModuleFiles, WalksFoldersForModulesInSortedOrder) {
  for (const char* file :
       {"walk/CommonModules/Склад/Ext/Module.src", "walk/Catalogs/Б/Ext/ManagerModule.src",
        "walk/Catalogs/Б/Ext/Predefined.xml", "walk/b.txt", "walk/a/ОбщийМодуль.Цены.Модуль.txt",
        "walk/c.dat", "walk/d.md", "walk/Documents/Заказ/Forms/Ф/Ext/Form/Module.src"}) {
    std::filesystem::create_directories(
        std::filesystem::u8path(platform::testPath(file)).parent_path());
    platform::writeTestFile(file, "");
  }
  const std::string root = platform::testPath("walk");
  std::error_code ignored;
  std::filesystem::create_symlink(std::filesystem::u8path(root + "/b.txt"),
                                  std::filesystem::u8path(root + "/link.txt"), ignored);
  std::vector<std::string> files;
  platform::ErrorText error;
  ASSERT_TRUE(collectModuleFiles({root, root + "/d.md"}, {"dat"}, files, error));
  std::string found;
  for (const std::string& file : files)
    found += file.substr(file.find("walk")) + "\n";
  EXPECT_EQ(found,
            "walk/Catalogs/Б/Ext/ManagerModule.src\n"
            "walk/CommonModules/Склад/Ext/Module.src\n"
            "walk/Documents/Заказ/Forms/Ф/Ext/Form/Module.src\n"
            "walk/a/ОбщийМодуль.Цены.Модуль.txt\n"
            "walk/b.txt\n"
            "walk/c.dat\n"
            "walk/d.md\n");
  EXPECT_EQ(commonModuleNames(files), (std::vector<platform::Text>{u"Склад", u"Цены"}));
}

TEST(ModuleFiles, ListLinesDropLineEndsAndEmptyLines) {
  EXPECT_EQ(listLines("a.txt\r\n\nb c.txt\nlast"),
            (std::vector<std::string>{"a.txt", "b c.txt", "last"}));
}

}  // namespace
}  // namespace brenn::configuration
