// Module sources: operands, lists and folders gathered into modules each named once, with the
// common modules' names from all of them.
#include "configuration/sources/module_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/test_files.h"

namespace brenn::configuration {
namespace {

std::string write(const std::string& name, const std::string& text = "") {
  std::filesystem::create_directories(
      std::filesystem::u8path(platform::testPath(name)).parent_path());
  platform::writeTestFile(name, text);
  return platform::testPath(name);
}

// `path` with "/" for the system's separator, which the walk joins paths by.
std::string generic(std::string path) {
  std::replace(path.begin(), path.end(),
               static_cast<char>(std::filesystem::path::preferred_separator), '/');
  return path;
}

// Each module as "PATH NAME" with the test folder cut out.
std::string describe(const ModuleSources& sources) {
  const std::string root = platform::testPath("");
  std::string text;
  for (const SourceModule& module : sources.modules)
    text += generic(module.path.substr(root.size())) + " " +
            platform::utf16ToUtf8(module.identity.name()) + (module.bytes ? " (in memory)" : "") +
            "\n";
  for (const Text& name : sources.commonModules)
    text += "common " + platform::utf16ToUtf8(name) + "\n";
  return text;
}

TEST(ModuleSources, GathersOperandsListsAndCommonModules) {
  write("sources/v1/CommonModules/Склад/Ext/Module.src");
  write("sources/v1/Documents/Заказ/Ext/ObjectModule.src");
  const std::string listed = write("sources/ОбщийМодуль.Цены.Модуль.txt");
  SourceSettings settings;
  settings.operands = {platform::testPath("sources/v1")};
  settings.filesFrom = {write("sources/list.txt", listed + "\r\n\r\n")};
  settings.commonModulesFrom = {write("sources/names.txt", "Печать\n")};
  settings.commonModules = {"Файлы"};
  ModuleSources sources;
  std::string error;
  ASSERT_TRUE(gatherSources(settings, sources, error)) << error;
  EXPECT_FALSE(sources.savedLines);
  EXPECT_EQ(describe(sources),
            "sources/v1/CommonModules/Склад/Ext/Module.src CommonModules.Склад\n"
            "sources/v1/Documents/Заказ/Ext/ObjectModule.src Documents.Заказ.ObjectModule\n"
            "sources/ОбщийМодуль.Цены.Модуль.txt CommonModules.Цены\n"
            "common Файлы\ncommon Печать\ncommon Склад\ncommon Цены\n");
}

// Files of no kind are named by their stem, which distinct files share: each is kept, and only a
// file given again is taken once.
TEST(ModuleSources, FilesOfNoKindThatShareAStemAreAllKept) {
  const std::string one = write("stems/a/z.txt"), other = write("stems/b/z.txt");
  SourceSettings settings;
  settings.operands = {one, other, one};
  ModuleSources sources;
  std::string error;
  ASSERT_TRUE(gatherSources(settings, sources, error)) << error;
  EXPECT_EQ(describe(sources), "stems/a/z.txt z\nstems/b/z.txt z\n");
  ASSERT_EQ(sources.warnings.size(), 1u);
  EXPECT_EQ(sources.warnings[0],
            one + ": warning: the module z is also " + one + "; only that one is taken");
}

TEST(ModuleSources, SavedLinesAreToldByTheFirstName) {
  SourceSettings settings;
  settings.operands = {write("saved/a.jsonl"), write("saved/b.txt")};
  ModuleSources sources;
  std::string error;
  ASSERT_TRUE(gatherSources(settings, sources, error)) << error;
  EXPECT_TRUE(sources.savedLines);
  EXPECT_EQ(sources.savedLineFiles, settings.operands);
  EXPECT_TRUE(sources.modules.empty());
}

TEST(ModuleSources, AnUnreadableOperandIsTheError) {
  const std::string missing = platform::testPath("missing/list.txt");
  SourceSettings settings;
  settings.filesFrom = {missing};
  ModuleSources sources;
  std::string error;
  EXPECT_FALSE(gatherSources(settings, sources, error));
  EXPECT_EQ(error, missing + ": " + platform::utf16ToUtf8(platform::errorDescription(ENOENT)));
}

}  // namespace
}  // namespace brenn::configuration
