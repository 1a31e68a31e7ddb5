// SARIF logs: where a result is placed for a module file, an absolute path and a container's
// module, and the rules the tool declares.
#include "configuration/answers/sarif_log.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace brenn::configuration {
namespace {

// Builds a log for three hand-made problems, parses it back and checks the parts a reader of the
// log depends on. moduleAt fills in just the file and the identity derived from it, which is what
// the log takes from a module. The three paths cover the relative, the absolute and the container
// case in turn.
ModuleSummary moduleAt(const std::string& path) {
  ModuleSummary module;
  module.file = path;
  module.identity = identifyModule(platform::utf8ToUtf16(path));
  return module;
}

TEST(SarifLog, PlacesResultsInFilesAndContainers) {
  const std::vector<ModuleSummary> modules = {
      moduleAt("src/CommonModules/Склад/Ext/Module.brn"),
      moduleAt("/abs/Common Modules/X/Ext/Module.brn"),
      moduleAt("releases/demo.cf/ОбщийМодуль.Выпечка.Модуль.txt")};
  std::vector<Problem> problems(3);
  for (int32_t i = 0; i < 3; ++i) {
    // The index serves as the module too, so result i belongs to path i; the last problem has
    // column 0 to show that startColumn is then left out.
    problems[i] = {Rule::NotExported, i, 4, i == 2 ? 0 : 7, u"сообщение", "fp" + std::to_string(i)};
  }
  // Parsing into the plain json type sorts the keys, hence startColumn before startLine in the
  // dumps below, though the log itself writes startLine first.
  const nlohmann::json log =
      nlohmann::json::parse(sarifLog({"brenn", "1.2.3", {}}, problems, modules));
  const nlohmann::json& run = log["runs"][0];
  EXPECT_EQ(run["tool"]["driver"]["version"], "1.2.3");
  EXPECT_EQ(run["tool"]["driver"]["rules"].size(), ruleRows().size());
  EXPECT_EQ(run["tool"]["driver"]["rules"][1]["id"], "not-exported");
  const auto place = [&](int i) { return run["results"][i]["locations"][0]; };
  EXPECT_EQ(place(0)["physicalLocation"]["artifactLocation"].dump(),
            R"({"uri":"src/CommonModules/%D0%A1%D0%BA%D0%BB%D0%B0%D0%B4/Ext/Module.brn",)"
            R"("uriBaseId":"SRCROOT"})");
  EXPECT_EQ(place(0)["physicalLocation"]["region"].dump(), R"({"startColumn":7,"startLine":4})");
  EXPECT_EQ(place(1)["physicalLocation"]["artifactLocation"].dump(),
            R"({"uri":"file:///abs/Common%20Modules/X/Ext/Module.brn"})");
  // The path is cut at the container; the module's own part shows up in the logical location
  // instead.
  EXPECT_EQ(place(2)["physicalLocation"]["artifactLocation"]["uri"], "releases/demo.cf");
  EXPECT_EQ(place(2)["physicalLocation"]["region"].dump(), R"({"startLine":4})");
  EXPECT_EQ(place(2)["logicalLocations"][0]["fullyQualifiedName"], "CommonModules.Выпечка");
  EXPECT_EQ(run["results"][2]["partialFingerprints"]["brennProblem/v1"], "fp2");
  // Matches rules[1], checked above to be not-exported.
  EXPECT_EQ(run["results"][2]["ruleIndex"], 1);
  EXPECT_EQ(run["results"][2]["level"], "error");
}

}  // namespace
}  // namespace brenn::configuration
