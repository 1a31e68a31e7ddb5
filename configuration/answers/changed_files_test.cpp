// Changed files: the lists as git prints them, matched against module paths of either separator.
#include "configuration/answers/changed_files.h"

#include <gtest/gtest.h>

namespace brenn::configuration {
namespace {

TEST(ChangedFiles, KeepsTheProblemsOfTheModulesListed) {
  std::vector<ModuleSummary> modules(4);
  modules[0].file = "conf/CommonModules/Склад/Ext/Module.brn";
  modules[1].file = "conf\\CommonModules\\Заказы\\Ext\\Module.brn";
  modules[2].file = "releases/demo.cf/ОбщийМодуль.Выпечка.Модуль.txt";
  modules[3].file = "conf/Documents/ExtModule.brn";
  std::vector<Problem> problems(4);
  for (int32_t i = 0; i < 4; ++i)
    problems[i].module = i;
  const struct {
    const char* list;
    const char* kept;
  } cases[] = {
      {"conf/CommonModules/Склад/Ext/Module.brn\n", "0"},
      {"./CommonModules/Заказы/Ext/Module.brn\r\n", "1"},
      {"Ext/Module.brn\n\nreleases/demo.cf\n", "012"},
      // A name's end that is not a whole folder's names is no match.
      {"Module.brn\nModule.brn.orig\n", "01"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string kept;
    for (const Problem& problem : problemsInFiles(problems, modules, changedFilesIn(c.list)))
      kept += std::to_string(problem.module);
    EXPECT_EQ(kept, c.kept) << c.list;
  }
}

}  // namespace
}  // namespace brenn::configuration
