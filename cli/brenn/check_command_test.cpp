// brenn check run in-process over small configurations written by the test: the formats, the
// exit codes, and what the baseline, the old version and the list of changed files leave out.
#include "cli/brenn/check_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/brenn/command.h"
#include "cli/brenn/test_runs.h"
#include "cli/exit_codes.h"
#include "platform/test_files.h"

namespace brenn::cli {
namespace {

// Остаток is exported and takes one parameter without a default, so a second argument is one too
// many. Резерв lacks Экспорт, so a call from another module is an error. The tests below rest on
// both facts.
const char kStock[] =
    "Функция Остаток(Товар) Экспорт\r\n  Возврат 0;\r\nКонецФункции\r\n"
    "Процедура Резерв()\r\nКонецПроцедуры\r\n";

// The configuration `name`: the common module Склад and another whose calls are `calls`.
std::string configuration(const std::string& name, const std::string& calls) {
  write(name + "/CommonModules/Склад/Ext/Module.brn", kStock);
  write(name + "/CommonModules/Заказы/Ext/Module.brn",
        "Процедура Провести()\r\n" + calls + "КонецПроцедуры\r\n");
  return platform::testPath(name);
}

const char kTwoProblems[] = "  Склад.Остаток(1, 2);\r\n  Склад.Резерв();\r\n";

TEST(CheckCommand, TextLinesAndExitCodes) {
  const std::string folder = configuration("check/text", kTwoProblems);
  const Outcome found = run({"check", folder});
  EXPECT_EQ(found.status, kProblemsFound) << found.err;
  EXPECT_EQ(found.out,
            "check/text/CommonModules/Заказы/Ext/Module.brn:2:3: error: Склад.Остаток takes 1 "
            "arguments at most, 2 given [argument-count]\n"
            "check/text/CommonModules/Заказы/Ext/Module.brn:3:3: error: Склад.Резерв reaches a "
            "procedure that is not exported [not-exported]\n"
            "brenn check: 2 errors, 0 warnings in 2 modules\n");
  // With both rules switched off the run succeeds, yet the summary still counts the two modules it
  // analysed.
  const Outcome clean = run({"check", "--rules=-argument-count,-not-exported", folder});
  EXPECT_EQ(clean.status, kNoProblems);
  EXPECT_EQ(clean.out, "brenn check: 0 errors, 0 warnings in 2 modules\n");
  // A warning fails only when asked.
  const std::string variable =
      configuration("check/warning", "  Склад = 1;\r\n  Склад.Записать();\r\n");
  // The same folder passes or fails by the threshold alone: a problem fails the run when the level
  // of its rule is at least that of --fail-on.
  EXPECT_EQ(run({"check", variable}).status, kNoProblems);
  EXPECT_EQ(run({"check", "--fail-on=warning", variable}).status, kProblemsFound);
  // The first line, the one problem still shown, is cut off before comparing. The summary counts
  // both problems whatever the limit, and 2 - 1 = 1 is given as left out.
  EXPECT_EQ(run({"check", "--max-results=1", folder}).out.substr(found.out.find('\n') + 1),
            "brenn check: 2 errors, 0 warnings in 2 modules\n"
            "brenn check: 1 more problems left out (--max-results=1)\n");
  const Outcome missing = run({"check", platform::testPath("check/none")});
  EXPECT_EQ(missing.status, kCouldNotCheck);
  // An unknown rule name is refused while the options are parsed, before the folder is looked at.
  EXPECT_EQ(run({"check", "--rules=+nothing", folder}).err,
            "brenn check: --rules=+nothing: no rule 'nothing'\n"
            "Try 'brenn check --help'.\n");
}

TEST(CheckCommand, BaselineSinceAndChangedFilesLeaveOut) {
  const std::string old = configuration("check/old", "  Склад.Резерв();\r\n");
  const std::string folder =
      configuration("check/new", "\r\n  Склад.Резерв();\r\n  Склад.Нет();\r\n");
  const std::string baseline = platform::testPath("check/baseline.txt");
  // Writing a baseline does not excuse the problems put into it: the same run still reports them
  // and fails.
  EXPECT_EQ(run({"check", "--write-baseline=" + baseline, old}).status, kProblemsFound);
  const char kNew[] =
      "check/new/CommonModules/Заказы/Ext/Module.brn:4:3: error: Склад.Нет reaches no "
      "procedure: CommonModules.Склад defines none of that name [unresolved-call]\n"
      "brenn check: 1 error, 0 warnings in 2 modules\n";
  EXPECT_EQ(run({"check", "--baseline=" + baseline, folder}).out, kNew);
  // The fingerprints now come from analysing the old folder instead of reading a file, and must
  // leave out the same problem.
  EXPECT_EQ(run({"check", "--since=" + old, folder}).out, kNew);
  EXPECT_EQ(run({"check", "--baseline=" + baseline, old}).status, kNoProblems);
  // The list names only Склад, while both problems lie in Заказы, so nothing is left to fail on.
  // Listed paths are relative to the configuration's folder.
  const std::string others = write("check/changed.txt", "CommonModules/Склад/Ext/Module.brn\n");
  EXPECT_EQ(run({"check", "--changed-only=" + others, folder}).status, kNoProblems);
  // A leading "./" and a CR LF line end must not stop a listed path from matching its module.
  const std::string order =
      write("check/changed2.txt", "./CommonModules/Заказы/Ext/Module.brn\r\n");
  EXPECT_EQ(run({"check", "--changed-only=" + order, folder}).status, kProblemsFound);
  // A baseline that cannot be read stops the check; taking it for an empty one would report every
  // known problem as new.
  EXPECT_EQ(run({"check", "--baseline=" + platform::testPath("check/nothing"), folder}).status,
            kCouldNotCheck);
}

TEST(CheckCommand, JsonLinesAndSarifFromSavedLinesAlike) {
  const std::string folder = configuration("check/saved", kTwoProblems);
  std::ostringstream lines, ignored;
  // The modules are analysed as single files here, so Склад has to be named as a common module. An
  // ASSERT is used because the rest of the test needs these lines.
  ASSERT_EQ(runBrenn({"--json", "--common-module", "Склад",
                      folder + "/CommonModules/Склад/Ext/Module.brn",
                      folder + "/CommonModules/Заказы/Ext/Module.brn"},
                     lines, ignored),
            kAllParsed);
  const std::string saved = write("check/saved.jsonl", lines.str());
  const Outcome direct = run({"check", "--format=json", folder});
  const Outcome fromLines = run({"check", "--format=json", saved});
  EXPECT_EQ(direct.status, kProblemsFound);
  // In JSON format the summary goes to the error stream, which leaves only JSON lines in the
  // output.
  EXPECT_EQ(direct.err, "brenn check: 2 errors, 0 warnings in 2 modules\n");
  // The same problems, with the same fingerprints, whatever separators the paths were given with.
  const auto withoutFiles = [](const std::string& lines) {
    // Each line is parsed, stripped of "file" and written out again, so every other field, the
    // fingerprint included, still has to agree, and so does the order of the problems.
    std::string kept;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json problem = nlohmann::json::parse(line);
      problem.erase("file");
      kept += problem.dump() + "\n";
    }
    return kept;
  };
  EXPECT_EQ(withoutFiles(fromLines.out), withoutFiles(direct.out));
  // The output is one JSON object per line, not a single document, so the first line is cut out
  // before parsing.
  const nlohmann::json first = nlohmann::json::parse(direct.out.substr(0, direct.out.find('\n')));
  EXPECT_EQ(first["rule"], "argument-count");
  EXPECT_EQ(first["column"], 3);
  EXPECT_EQ(first["module"], "CommonModules.Заказы");

  // SARIF output is a single document and is parsed whole, which would fail if the summary were
  // mixed into it.
  const nlohmann::json log = nlohmann::json::parse(run({"check", "--format=sarif", folder}).out);
  EXPECT_EQ(log["version"], "2.1.0");
  const nlohmann::json& result = log["runs"][0]["results"][1];
  EXPECT_EQ(result["ruleId"], "not-exported");
  EXPECT_EQ(result["level"], "error");
  EXPECT_EQ(result["locations"][0]["physicalLocation"]["region"]["startLine"], 3);
  // The tool's table lists 7 rules although only two of them have results in this run.
  EXPECT_EQ(log["runs"][0]["tool"]["driver"]["rules"].size(), 7u);
  EXPECT_FALSE(result["partialFingerprints"]["brennProblem/v1"].get<std::string>().empty());
}

}  // namespace
}  // namespace brenn::cli
