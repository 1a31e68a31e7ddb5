// Module files: the folder walk, its order and what it leaves out, and the lists of paths.
#include "configuration/sources/module_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "configuration/sources/path_lists.h"
#include "platform/test_files.h"

namespace brenn::configuration {
namespace {

TEST(ModuleFiles, WalksFoldersForModulesInSortedOrder) {
  for (const char* file :
       {"walk/CommonModules/Склад/Ext/Module.src", "walk/Catalogs/Б/Ext/ManagerModule.src",
        "walk/Catalogs/Б/Ext/Predefined.xml", "walk/b.txt", "walk/a/ОбщийМодуль.Цены.Модуль.txt",
        "walk/c.dat", "walk/Documents/Заказ/Forms/Ф/Ext/Form/Module.src"}) {
    std::filesystem::create_directories(
        std::filesystem::u8path(platform::testPath(file)).parent_path());
    platform::writeTestFile(file, "");
  }
  const std::string root = platform::testPath("walk");
  std::error_code ignored;
  std::filesystem::create_symlink(std::filesystem::u8path(root + "/b.txt"),
                                  std::filesystem::u8path(root + "/link.txt"), ignored);
  std::vector<ModuleFile> files;
  platform::ErrorText error;
  ASSERT_TRUE(findModuleFiles(root, {"dat"}, files, error));
  std::string found;
  for (const ModuleFile& file : files)
    found += file.path.substr(file.path.find("walk")) + " " +
             platform::utf16ToUtf8(file.identity.key()) + "\n";
  EXPECT_EQ(found,
            "walk/Catalogs/Б/Ext/ManagerModule.src Catalogs.Б.ManagerModule\n"
            "walk/CommonModules/Склад/Ext/Module.src CommonModules.Склад.Module\n"
            "walk/Documents/Заказ/Forms/Ф/Ext/Form/Module.src Documents.Заказ.Forms.Ф\n"
            "walk/a/ОбщийМодуль.Цены.Модуль.txt CommonModules.Цены.Module\n"
            "walk/b.txt b\n"
            "walk/c.dat c\n");
  EXPECT_EQ(commonModuleNames(files), (std::vector<platform::Text>{u"Склад", u"Цены"}));
}

TEST(ModuleFiles, ListLinesDropLineEndsAndEmptyLines) {
  EXPECT_EQ(listLines("a.txt\r\n\nb c.txt\nlast"),
            (std::vector<std::string>{"a.txt", "b c.txt", "last"}));
}

}  // namespace
}  // namespace brenn::configuration
