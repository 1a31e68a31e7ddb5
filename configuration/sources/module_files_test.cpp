// Module files: the folder walk, its order and what it leaves out, and the lists of paths.
#include "configuration/sources/module_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "configuration/sources/path_lists.h"
#include "platform/test_files.h"

namespace brenn::configuration {
namespace {

// `path` with the system's separator, as the walk joins paths.
std::string native(std::string path) {
  // Going byte by byte is sound in UTF-8, where "/" never occurs inside a longer character.
  for (char& c : path) {
    if (c == '/')
      c = static_cast<char>(std::filesystem::path::preferred_separator);
  }
  return path;
}

TEST(ModuleFiles, WalksFoldersForModulesInSortedOrder) {
  for (const char* file :
       {"walk/CommonModules/Склад/Ext/Module.src", "walk/Catalogs/Б/Ext/ManagerModule.src",
        "walk/Catalogs/Б/Ext/Predefined.xml", "walk/b.txt", "walk/a/ОбщийМодуль.Цены.Модуль.txt",
        "walk/c.dat", "walk/Documents/Заказ/Forms/Ф/Ext/Form/Module.src",
        "walk/Documents/Заказ/Forms/Ф/Ext/Form.xml", "walk/Catalogs/Б/Ext/Help/ru.html",
        "walk/Bots/Бот/Ext/Module.brn", "walk/Catalogs/Б/Ext/OtherModule.dat",
        "walk/Catalogs/Б/Ext/NewModule.brn"}) {
    std::filesystem::create_directories(
        std::filesystem::u8path(platform::testPath(file)).parent_path());
    platform::writeTestFile(file, "");
  }
  const std::string root = platform::testPath("walk");
  // Creating a link may be refused, as on Windows without the privilege; the test then goes on
  // without it. Where the link exists, its absence from the expected list shows that links are not
  // followed.
  std::error_code ignored;
  std::filesystem::create_symlink(std::filesystem::u8path(root + "/b.txt"),
                                  std::filesystem::u8path(root + "/link.txt"), ignored);
  FolderWalk walk;
  platform::ErrorText error;
  // Only "dat" is asked for, so the .src modules are found by their layout and b.txt by the
  // extension that is always accepted.
  ASSERT_TRUE(findModuleFiles(root, {"dat"}, 1, walk, error));
  std::string found;
  // Cuts the root and the separator after it, so the expected text does not depend on where the
  // test folder lies.
  for (const ModuleFile& file : walk.files)
    found += file.path.substr(root.size() + 1) + " " + platform::utf16ToUtf8(file.identity.name()) +
             "\n";
  // A module file of no known layout has its whole path as its name, so this one appears in full
  // after its relative path, whereas b.txt and c.dat are named by their stems.
  const std::string other = native(root + "/Catalogs/Б/Ext/OtherModule.dat");
  // Byte order puts the capitalised folders before "a", "b.txt" and "c.dat". The dotted file name
  // yields CommonModules.Цены, in the same form as the module placed by folders.
  EXPECT_EQ(found,
            native("Catalogs/Б/Ext/ManagerModule.src Catalogs.Б.ManagerModule\n"
                   "Catalogs/Б/Ext/OtherModule.dat ") +
                other + "\n" +
                native("CommonModules/Склад/Ext/Module.src CommonModules.Склад\n"
                       "Documents/Заказ/Forms/Ф/Ext/Form/Module.src Documents.Заказ.Forms.Ф\n"
                       "a/ОбщийМодуль.Цены.Модуль.txt CommonModules.Цены\n"
                       "b.txt b\n"
                       "c.dat c\n"));
  // Module files of layouts not known are told, not taken; the rest is passed over.
  EXPECT_EQ(walk.unrecognised,
            (std::vector<std::string>{native(root + "/Bots/Бот/Ext/Module.brn"),
                                      native(root + "/Catalogs/Б/Ext/NewModule.brn")}));
  // One name comes from the folder layout and the other from a dotted file name, in the order of
  // the sorted files.
  EXPECT_EQ(commonModuleNames(walk.files), (std::vector<platform::Text>{u"Склад", u"Цены"}));
}

// A report names a file as the system writes paths, one kind of separator throughout.
TEST(ModuleFiles, PathsAreJoinedBySystemSeparators) {
  EXPECT_EQ(joinPath("Z:/cfg", "Tasks/Задача/Ext/ManagerModule.brn"),
            native("Z:/cfg/Tasks/Задача/Ext/ManagerModule.brn"));
  // The trailing slash must not be doubled.
  EXPECT_EQ(joinPath("cfg/", "a.txt"), native("cfg/a.txt"));
  EXPECT_EQ(joinPath("demo.cf", "ОбщийМодуль.Склад.Модуль.txt"),
            native("demo.cf/ОбщийМодуль.Склад.Модуль.txt"));
}

TEST(ModuleFiles, TheNoteOnFilesLeftOutNamesTheFirstFew) {
  EXPECT_EQ(unrecognisedNote({}), "");
  EXPECT_EQ(unrecognisedNote({"a"}), "1 file not recognised as a module: a");
  // The count covers all four paths, though only three are named.
  EXPECT_EQ(unrecognisedNote({"a", "b", "c", "d"}),
            "4 files not recognised as modules: a, b, c, ...");
}

TEST(ModuleFiles, ListLinesDropLineEndsAndEmptyLines) {
  // The carriage return goes with the line end, the space inside a path stays, and the last line
  // counts without a line end.
  EXPECT_EQ(listLines("a.txt\r\n\nb c.txt\nlast"),
            (std::vector<std::string>{"a.txt", "b c.txt", "last"}));
}

}  // namespace
}  // namespace brenn::configuration
