// The xref and diff subcommands run in-process over small configurations written by the test:
// folders in both layouts, interface files as the reader writes them, saved JSON Lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/brenn/command.h"
#include "cli/brenn/test_runs.h"
#include "platform/file.h"
#include "platform/file_system_path.h"
#include "platform/test_files.h"
#include "reader/module_source.h"
#include "reader/real_layout_fixture.h"
#include "reader/writer/cf_writer.h"
#include "reader/writer/configuration.h"
#include "reader/writer/description.h"

namespace brenn::cli {
namespace {

// What `brenn --json ...` prints as it stands, to be saved as JSON Lines.
std::string savedLines(const std::vector<std::string>& args) {
  // Both streams are caught, but only standard output is returned. The expectation records a run
  // that did not parse everything and still lets the caller have the lines, so a test with a
  // broken module has to call runBrenn itself.
  std::ostringstream out, err;
  EXPECT_EQ(runBrenn(args, out, err), kAllParsed) << err.str();
  return out.str();
}

// Reads the bytes as they lie on disk: binary mode keeps line ends untouched, which matters for
// comparing a file before and after a run. The path is taken as UTF-8, since the test folders have
// Cyrillic names. A file that cannot be opened gives an empty string rather than a failure.
std::string readBack(const std::string& path) {
  std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const char kStock[] =
    "Функция Остаток(Товар) Экспорт\r\n  Возврат Резерв(Товар);\r\nКонецФункции\r\n"
    "Функция Резерв(Товар)\r\n  Возврат 0;\r\nКонецФункции\r\n"
    "Процедура Списать() Экспорт\r\nКонецПроцедуры\r\n";

// One configuration: a common module of each layout, an object module with a local variable
// that hides a common module, and an interface file.
struct Configuration {
  // The files are written anew for each test that creates a Configuration. The constructor needs
  // neither v1 nor ui, it writes by paths relative to the test folder, and the two members hold
  // the full paths handed to the command.
  Configuration() {
    write("v1/CommonModules/Склад/Ext/Module.src", kStock);
    // The module's name is in the file name here, not in a folder, and its lines end with a bare
    // line feed. Its call into Склад is the one caller that Остаток has.
    write("v1/ОбщийМодуль.Цены.Модуль.txt",
          "Функция Цена(Товар) Экспорт\n  Возврат Склад.Остаток(Товар);\nКонецФункции\n");
    write("v1/Documents/Заказ/Ext/ObjectModule.src",
          "Процедура Провести() Экспорт\n  Склад = Новый Массив;\n  Склад.Добавить(1);\n"
          "КонецПроцедуры\n");
    // The file starts with a UTF-8 byte order mark, which must not shift or spoil the first call.
    // One call per line covers three outcomes: Цены.Цена resolves, Склад.Резерв exists without
    // export, Склад.Нет does not exist.
    write("ui/Интерфейс.Основной.Модуль.txt",
          "\xEF\xBB\xBFЦены.Цена();\r\nСклад.Резерв();\r\nСклад.Нет();\r\n");
  }
  // The operands most tests pass. They are given separately because a test may want the modules
  // without the interface, whose two wrong calls would otherwise add errors.
  const std::string v1 = platform::testPath("v1");
  const std::string ui = platform::testPath("ui");
};

// Pins the whole text report, so its order counts too: errors, warnings, unused exports, then each
// definition with its callers, then the summary.
TEST(XrefCommand, ReportsCallersProblemsAndUnusedExports) {
  const Configuration c;
  const Outcome outcome = run({"xref", c.v1, c.ui});
  EXPECT_EQ(outcome.status, kAllAnalysed) << outcome.err;
  // The summary can be traced by hand. Five calls have type 3: Склад.Остаток and Цены.Цена
  // resolve, Склад.Резерв and Склад.Нет do not, and Склад.Добавить is the warning, counted on
  // neither side, hence 2/2. The call of Резерв inside Склад is the own one. Провести is exported
  // and has no callers, yet only Списать is told as an unused export.
  EXPECT_EQ(
      outcome.out,
      "ui/Интерфейс.Основной.Модуль.txt:2: error: Склад.Резерв: CommonModules.Склад.Резерв is "
      "not exported\n"
      "ui/Интерфейс.Основной.Модуль.txt:3: error: Склад.Нет: CommonModules.Склад has no "
      "procedure or function of this name\n"
      "v1/Documents/Заказ/Ext/ObjectModule.src:3: warning: Склад.Добавить: probably a method of a "
      "variable of Documents.Заказ.ObjectModule.Провести, not a call into the common module\n"
      "v1/CommonModules/Склад/Ext/Module.src:7: note: CommonModules.Склад.Списать is exported but "
      "no call among the modules reaches it\n"
      "v1/CommonModules/Склад/Ext/Module.src:1: CommonModules.Склад.Остаток, exported, 1 caller\n"
      "v1/ОбщийМодуль.Цены.Модуль.txt:2:   called by CommonModules.Цены.Цена\n"
      "v1/CommonModules/Склад/Ext/Module.src:4: CommonModules.Склад.Резерв, 1 caller\n"
      "v1/CommonModules/Склад/Ext/Module.src:2:   called by CommonModules.Склад.Остаток\n"
      "v1/CommonModules/Склад/Ext/Module.src:7: CommonModules.Склад.Списать, exported, 0 callers\n"
      "v1/Documents/Заказ/Ext/ObjectModule.src:1: Documents.Заказ.ObjectModule.Провести, "
      "exported, 0 callers\n"
      "v1/ОбщийМодуль.Цены.Модуль.txt:1: CommonModules.Цены.Цена, exported, 1 caller\n"
      "ui/Интерфейс.Основной.Модуль.txt:1:   called by Interfaces.Основной (outside definitions)\n"
      "xref: 4 modules, 5 definitions, 6 calls (by type 0: 0, 1: 1, 2: 0, 3: 5, 4: 0, 5: 0, "
      "by module name: 0); resolved/unresolved: own 1/0, common module 2/2, manager 0/0, "
      "by module name 0/0; 2 errors, 1 warnings (1 probably variables, 0 probably attributes), "
      "0 calls of described attributes; unused exports: 1 never called, 0 called only from their "
      "own module\n");
  // The modules' definitions are written on as many threads as the jobs, in the same order.
  for (const std::string form : {"--json", "--module=Склад"}) {
    // The run with one job is the reference. Comparing it with three jobs shows that the output
    // order comes from the modules and not from which thread finishes first.
    const std::string serial = run({"xref", "-j1", form, c.v1, c.ui}).out;
    EXPECT_EQ(run({"xref", "-j3", form, c.v1, c.ui}).out, serial) << form;
  }
  // The text report is checked the same way, against the output from the start of the test, which
  // was made without -j.
  EXPECT_EQ(run({"xref", "-j3", c.v1, c.ui}).out, outcome.out);
}

// The per-file analysis saved as JSON Lines anywhere, then reduced: the same answers.
TEST(XrefCommand, ReduceStepOverSavedJsonLinesGivesTheSameAnswers) {
  const Configuration c;
  // The common modules are registered when the lines are made, because calls into them are found
  // at that step. Lines saved without this would lack the type 3 calls, and the reduced report
  // could not match the direct one.
  const std::string snapshot =
      write("saved/all.jsonl", savedLines({"--json", "--common-modules-from", c.v1, c.v1, c.ui}));
  // The second value is a mark for the plain text report. It is not passed to the command: the
  // branch below adds an option to both argument lists for --json alone.
  for (const char* form : {"--json", "--no-such"}) {
    std::vector<std::string> direct = {"xref", c.v1, c.ui};
    std::vector<std::string> reduced = {"xref", "--from-json", snapshot};
    if (std::string(form) == "--json") {
      direct.push_back(form);
      reduced.push_back(form);
    }
    // Only the output is compared, direct against reduced, so the expected text does not have to
    // be repeated here.
    EXPECT_EQ(run(reduced).out, run(direct).out) << form;
  }
  // The JSON form is also checked against fixed text, since comparing two runs would not notice a
  // change that both of them share.
  const std::string json = run({"xref", "--json", c.v1, c.ui}).out;
  EXPECT_NE(json.find("\n{\"record\":\"call\",\"outcome\":\"probably-variable\",\"severity\":"
                      "\"warning\",\"call\":\"Склад.Добавить\",\"type\":3,\"module\":"
                      "\"Documents.Заказ.ObjectModule\","),
            std::string::npos)
      << json;
  // The last record starts after the last line end that is followed by a brace, so this takes the
  // summary alone. Its resolved 3 is the own call plus two into common modules. Type 3 shows 5
  // calls but 2 and 2, the missing one being the probable variable. callsByType stops at type 5,
  // while byType has an entry 6 as well, for calls by module name.
  EXPECT_EQ(json.substr(json.rfind("\n{") + 1),
            "{\"record\":\"summary\",\"modules\":4,\"definitions\":5,\"callsByType\":[0,1,0,5,0,0],"
            "\"resolved\":3,\"unresolved\":2,\"probablyVariables\":1,\"unusedExports\":1,"
            "\"byType\":[{\"type\":0,\"calls\":0,\"resolved\":0,\"unresolved\":0},"
            "{\"type\":1,\"calls\":1,\"resolved\":1,\"unresolved\":0},"
            "{\"type\":2,\"calls\":0,\"resolved\":0,\"unresolved\":0},"
            "{\"type\":3,\"calls\":5,\"resolved\":2,\"unresolved\":2},"
            "{\"type\":4,\"calls\":0,\"resolved\":0,\"unresolved\":0},"
            "{\"type\":5,\"calls\":0,\"resolved\":0,\"unresolved\":0},"
            "{\"type\":6,\"calls\":0,\"resolved\":0,\"unresolved\":0}],"
            "\"probablyAttributes\":0,\"attributes\":0,\"errors\":2,\"warnings\":1,"
            "\"ownModuleExports\":0}\n");
}

// A module met again, in the same folder given twice or saved twice, counts once and is told.
TEST(XrefCommand, AModuleGivenTwiceCountsOnce) {
  const Configuration c;
  // The reference for the folder case: giving v1 a second time must leave the report exactly as it
  // is here.
  const std::string once = run({"xref", c.v1, c.ui}).out;
  // Saved without --common-modules-from and without the interface, so its report differs from the
  // one above. The saved case is therefore compared with a run over the same snapshot given once.
  const std::string snapshot = write("twice/all.jsonl", savedLines({"--json", c.v1}));
  // In the first list the repeated folder comes after the interface folder, so the second meeting
  // of a module is not next to the first. In the second list the same saved file is simply named
  // twice.
  const std::vector<std::string> twice[] = {{"xref", c.v1, c.ui, c.v1},
                                            {"xref", "--from-json", snapshot, snapshot}};
  const Outcome outcome = run(twice[0]);
  // A repeated module is a warning and does not change the exit status.
  EXPECT_EQ(outcome.status, kAllAnalysed);
  EXPECT_EQ(outcome.out, once);
  // One warning is looked for inside the error output instead of comparing all of it, because the
  // other modules of the folder are met again as well.
  EXPECT_NE(outcome.err.find("brenn: v1/Documents/Заказ/Ext/ObjectModule.src: warning: the module "
                             "Documents.Заказ.ObjectModule is also "
                             "v1/Documents/Заказ/Ext/ObjectModule.src; only that one is taken\n"),
            std::string::npos)
      << outcome.err;
  const Outcome reduced = run(twice[1]);
  // The report must equal that of the snapshot given once: taking the repeated lines too would
  // double the calls and the callers.
  EXPECT_EQ(reduced.out, run({"xref", "--from-json", snapshot}).out);
  EXPECT_NE(reduced.err.find("warning: the module CommonModules.Склад is also"), std::string::npos)
      << reduced.err;
}

// A module that cannot be read or parsed is told as compilers tell errors, and the rest of the
// configuration is still answered; diff does not compare what it could not read whole.
TEST(XrefCommand, ModulesThatFailAreToldAndTheRestAnswered) {
  const Configuration c;
  write("broken/CommonModules/Сломан/Ext/Module.brn", "Процедура П()\r\n  КонецФункции\r\n");
  // The text is valid but stored as Windows-1251, so its first byte does not read as UTF-8. The
  // error names the replacement character, code 65533, at 1:1, and a note names the encoding that
  // would work.
  write("broken/CommonModules/Чужой/Ext/Module.brn",
        platform::utf16ToCp1251(u"Процедура Чужая() Экспорт\r\nКонецПроцедуры\r\n"));
  const std::string broken = platform::testPath("broken");
  // The list names a file that does not exist. A missing file reached through --files-from has to
  // count as a module that failed, not stop the run.
  const std::string list = write("lists/broken.txt", platform::testPath("broken/missing.brn"));
  const Outcome outcome = run({"xref", "-q", "--contexts=3", c.v1, broken, "--files-from", list});
  EXPECT_EQ(outcome.status, kSomeNotAnalysed);
  // The reason a file cannot be read is the system's.
  const std::string unread = "broken/missing.brn: error: ";
  // The expected text ends right after "error: " of the missing file, and the actual output is cut
  // at the same place. The system's own wording follows there and differs between systems. The
  // other two failures are compared in full, in this order.
  EXPECT_EQ(outcome.err.substr(0, outcome.err.rfind(unread) + unread.size()),
            "broken/CommonModules/Сломан/Ext/Module.brn:2:3: error: В строке 2 непредвиденное "
            "появление КонецФункции, ожидается закрытие определения функции (процедуры) П из "
            "строки 1\n"
            "broken/CommonModules/Чужой/Ext/Module.brn:1:1: error: В строке 1 непредусмотренный "
            "символ как разделитель: '\xEF\xBF\xBD' (65533)\n"
            "broken/CommonModules/Чужой/Ext/Module.brn: note: the file is not UTF-8 but reads "
            "as Windows-1251 (--encoding=cp1251 analyses it)\n" +
                unread);
  // The healthy modules keep their results: Остаток still has its caller from Цены although three
  // other modules failed.
  EXPECT_NE(outcome.out.find("CommonModules.Склад.Остаток, exported, 1 caller\n"),
            std::string::npos)
      << outcome.out;
  // The failed modules are counted as modules: three of v1 and three that failed make 6. They add
  // no definitions, so the 5 are those of v1.
  EXPECT_NE(outcome.out.find("\nxref: 6 modules, 5 definitions,"), std::string::npos)
      << outcome.out;
  // Converted, the Windows-1251 module is analysed like any other.
  const Outcome converted = run({"xref", "--encoding=cp1251", c.v1, broken});
  EXPECT_NE(converted.out.find("CommonModules.Чужой.Чужая, exported, 0 callers"), std::string::npos)
      << converted.out;
  // For diff a side with failed modules is trouble and not a difference. The next run shows that a
  // folder compared with itself still gives 0 when an encoding and --no-calls are added.
  EXPECT_EQ(run({"diff", c.v1, broken}).status, kTrouble);
  EXPECT_EQ(run({"diff", "--encoding=auto", "--no-calls", c.v1, c.v1}).status, 0);
}

// Over many modules, --diagnostics tells the analyzer's warnings as plain brenn tells those of
// many files, the same from saved lines; a diff tells each version's.
TEST(XrefCommand, DiagnosticsGroupTheWarningsOfTheRun) {
  const Configuration c;
  // Each module with this text gives two warnings, one for the directive that opens the region and
  // one for the one that closes it. The procedure between them parses, so the module itself does
  // not fail.
  const std::string regions =
      "#Область Основная\nПроцедура А() Экспорт\nКонецПроцедуры\n"
      "#КонецОбласти\n";
  write("regions/CommonModules/Первый/Ext/Module.brn", regions);
  write("regions/CommonModules/Второй/Ext/Module.brn", regions);
  // One directive, thus one warning, and a procedure that is not closed, thus an error. The error
  // points at 2:11 because the name П follows the ten characters of the keyword and its space.
  write("regions/CommonModules/Сломан/Ext/Module.brn", "#Область О\nПроцедура П()\n");
  const std::string folder = platform::testPath("regions");
  // Of the five warnings, two each from Первый and Второй and one from Сломан, the first is
  // written and the rest are counted: "and 4 more". It comes from Второй because that name sorts
  // before Первый. The error stands ahead of the warnings.
  const std::string grouped =
      "regions/CommonModules/Сломан/Ext/Module.brn:2:11: error: Не найдено завершение функции "
      "(процедуры) П из строки 2\n"
      "regions/CommonModules/Второй/Ext/Module.brn:1:1: warning: Ошибка при разборе строки с "
      "директивой (and 4 more like it; --warnings=all lists them)\n";
  const Outcome outcome = run({"xref", "-q", "--diagnostics", folder});
  EXPECT_EQ(outcome.status, kSomeNotAnalysed);
  EXPECT_EQ(outcome.err, grouped);
  // Without --diagnostics, and also with --warnings=none, the error remains and the warnings go.
  // The expected text is therefore the first line of the grouped one, with its line end.
  EXPECT_EQ(run({"xref", "-q", folder}).err, grouped.substr(0, grouped.find('\n') + 1));
  EXPECT_EQ(run({"xref", "-q", "--diagnostics", "--warnings=none", folder}).err,
            grouped.substr(0, grouped.find('\n') + 1));
  // Listed one by one, the five warnings and the error make six lines. Here the error comes last,
  // unlike in the grouped form where it comes first.
  const std::string all = run({"xref", "-q", "--diagnostics", "--warnings=all", folder}).err;
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 6) << all;
  // Takes the last line of the output: the search starts before the final line end, so it finds
  // the one that closes the line before it.
  EXPECT_EQ(all.substr(all.rfind("\n", all.size() - 2) + 1),
            grouped.substr(0, grouped.find('\n') + 1));

  // The warnings saved with each line are read back.
  std::ostringstream saved, unused;
  // The helper for saved lines is not used, since it expects every module to parse and Сломан does
  // not. The status is left unchecked for the same reason.
  runBrenn({"--json", folder}, saved, unused);
  const std::string lines = write("regions.jsonl", saved.str());
  // The saved file is given as an ordinary operand, without --from-json. There is no -q in this
  // run, so only the start of the error output is compared.
  EXPECT_EQ(run({"xref", "--diagnostics", lines}).err.substr(0, grouped.size()), grouped);

  // The new side is the folder of a single module with two directives, so one warning is shown and
  // one is counted. The modules of v1 have no directives and add nothing.
  const Outcome diff = run({"diff", "--diagnostics", "-q", c.v1, folder + "/CommonModules/Первый"});
  EXPECT_EQ(diff.err,
            "regions/CommonModules/Первый/Ext/Module.brn:1:1: warning: Ошибка при разборе строки "
            "с директивой (and 1 more like it; --warnings=all lists them)\n");
}

// One debug log for the run, its modules in their order whatever -j says, never one of the files
// read, on either side of a diff.
TEST(XrefCommand, OneDebugLogForTheRun) {
  const Configuration c;
  const std::string log = platform::testPath("run.log");
  EXPECT_EQ(run({"xref", "-q", "-j4", "--debug-log", log, c.v1}).status, kAllAnalysed);
  // The log is written in Windows-1251.
  const std::string written = withSlashes(readBack(log));
  // The search position moves forward from one module to the next, so the loop checks the order of
  // the modules and not just that each is there. A path that stood earlier in the log than the one
  // before it would not be found.
  size_t at = 0;
  for (const char* module :
       {"v1/CommonModules/Склад/Ext/Module.src", "v1/Documents/Заказ/Ext/ObjectModule.src",
        "v1/ОбщийМодуль.Цены.Модуль.txt"}) {
    // The name is converted from UTF-8 by way of UTF-16 to the encoding of the log. Searching for
    // the UTF-8 bytes would miss the Cyrillic part.
    const std::string path =
        platform::utf16ToCp1251(platform::utf8ToUtf16(withSlashes(platform::testPath(module))));
    at = written.find(path, at);
    ASSERT_NE(at, std::string::npos) << module;
  }
  // The log file of the run above is still there, and naming it again is accepted, as it is not
  // one of the inputs. The two sides are equal, so the status is kSame.
  EXPECT_EQ(run({"diff", "--debug-log", log, c.v1, c.v1}).status, kSame);

  const std::string module = c.v1 + "/CommonModules/Склад/Ext/Module.src";
  const std::string list = write("lists/v1.txt", c.v1);
  const std::string snapshot = write("snap/guard.jsonl", savedLines({"--json", c.v1}));
  // Every entry keeps the log's path as the third argument, since the loop reads args[2] to check
  // the file before and after. The log is in turn a module found in a folder, a module of the
  // second side of a diff, a list given by --files-from and a file given by --globals-from. The
  // last entry is refused for another reason: the input is saved lines.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } refused[] = {
      {{"xref", "--debug-log", module, c.v1},
       "brenn: --debug-log " + module + " is the input " + module},
      {{"diff", "--debug-log", module, c.ui, c.v1},
       "brenn: --debug-log " + module + " is the input " + module},
      {{"xref", "--debug-log", list, "--files-from", list},
       "brenn: --debug-log " + list + " is the input " + list},
      {{"xref", "--debug-log", c.ui + "/Интерфейс.Основной.Модуль.txt", "--globals-from",
        c.ui + "/Интерфейс.Основной.Модуль.txt", c.v1},
       "brenn: --debug-log " + c.ui + "/Интерфейс.Основной.Модуль.txt is the input " + c.ui +
           "/Интерфейс.Основной.Модуль.txt"},
      {{"xref", "--debug-log", log, snapshot},
       "brenn: --debug-log: saved lines are read back, not analysed, so no analyzer writes "
       "a log"},
  };
  for (const auto& r : refused) {
    // The bytes are kept before the run and compared afterwards. An error message alone would not
    // show that the input was left as it was, because opening a log for writing could already have
    // emptied it.
    const std::string kept = readBack(r.args[2]);
    std::ostringstream out, err;
    // runBrenn is called directly so that the error text has the full paths, which is how the
    // expected messages are built.
    EXPECT_EQ(runBrenn(r.args, out, err), kTrouble) << r.args[0];
    // A folder's files are named by the walk, which joins by the system's separator.
    EXPECT_EQ(withSlashes(err.str()), withSlashes(r.err + "\n"));
    EXPECT_EQ(readBack(r.args[2]), kept) << r.args[2];
  }
}

// Saved lines come from anywhere: odd members the report never holds are passed over, a module
// that failed where the lines were made is named, and a value out of its range is refused by
// the name of its key, with the saved file's line and the module.
TEST(XrefCommand, SavedLinesAreReadOrRefusedByName) {
  // The accepted entries come first: members of the wrong kind are skipped, a failed module is
  // told, missing calls give a warning. The refused ones follow, each with the member's position,
  // such as calls[1].type for the second call. An empty line is passed over but still counted, so
  // the entry that starts with one is reported as odd.jsonl:2.
  const struct {
    const char* lines;
    int status;
    const char* err;
  } cases[] = {
      {"{\"file\":\"ОбщийМодуль.Склад.Модуль.txt\",\"parsed\":true,\"functions\":[{\"name\":"
       "\"Остаток\",\"isExport\":true,\"parameters\":[1,{\"name\":2}]},7],\"calls\":[{\"name\":"
       "\"Склад.Остаток\",\"type\":3,\"line\":1,\"definition\":0},\"x\"]}\n\n"
       "{\"file\":\"Интерфейс.Заказ.Модуль.txt\",\"parsed\":true,\"calls\":{\"name\":1}}\n",
       kAllAnalysed, ""},
      {"{\"file\":\"x\",\"parsed\":false,\"error\":\"boom\"}\n", kSomeNotAnalysed,
       "x: error: boom\n"},
      // A name with a line end cannot forge a line of its own.
      {"{\"file\":\"x\\n: error: forged\\u0000\",\"parsed\":false,\"error\":\"boom\"}\n",
       kSomeNotAnalysed, "x\\n: error: forged\\x00: error: boom\n"},
      // Made without the common modules registered: their calls are missing.
      {"{\"file\":\"ОбщийМодуль.Склад.Модуль.txt\",\"parsed\":true}\n", kAllAnalysed,
       "brenn: warning: the saved lines hold 1 common module but not one call into them: brenn "
       "--json finds those calls only with the common modules registered "
       "(--common-modules-from)\n"},
      {"{\"file\":\"x\",\"calls\":[{\"name\":\"А.Б\",\"type\":3,\"line\":1e30}]}", kTrouble,
       "brenn: odd.jsonl:1: x: calls[0].line: 1e+30 is no line number\n"},
      {"\n{\"file\":\"x\",\"calls\":[{},{\"name\":\"А.Б\",\"type\":77}]}", kTrouble,
       "brenn: odd.jsonl:2: x: calls[1].type: 77 is no call type (0 to 5)\n"},
      {"{\"file\":\"x\",\"calls\":[{\"definition\":99}]}", kTrouble,
       "brenn: odd.jsonl:1: x: calls[0].definition: 99 is not the index of one of the line's 0 "
       "definitions, nor -1\n"},
      {"{\"file\":\"x\",\"functions\":[{\"lineStart\":-3}]}", kTrouble,
       "brenn: odd.jsonl:1: x: functions[0].lineStart: -3 is no line number\n"},
      {"{\"file\":\"x\",\"startBlock\":{\"lineStart\":\"1\"}}", kTrouble,
       "brenn: odd.jsonl:1: x: startBlock.lineStart: \"1\" is no line number\n"},
      {"{\"file\":\"x\",\"fileBytes\":\"7\"}", kTrouble,
       "brenn: odd.jsonl:1: x: fileBytes: \"7\" is not the path's bytes in hex\n"},
      {"{\"record\":\"summary\",\"file\":\"x\"}", kTrouble,
       "brenn: odd.jsonl:1: a record of brenn xref --json or brenn diff --json, not a report line "
       "of brenn --json\n"},
      {"{\"parsed\":true}", kTrouble,
       "brenn: odd.jsonl:1: not a report line of brenn --json: no \"file\"\n"},
  };
  for (const auto& c : cases) {
    // The same file is overwritten for each case, which is why all the messages that name a saved
    // file can say odd.jsonl.
    const std::string saved = write("odd.jsonl", c.lines);
    const Outcome outcome = run({"xref", "--from-json", saved});
    EXPECT_EQ(outcome.status, c.status) << c.lines;
    // The whole error output is compared, so an empty expected text means that nothing may be
    // written. The expected text goes through withSlashes too, as the name with the line end is
    // shown with backslashes.
    EXPECT_EQ(outcome.err, withSlashes(c.err)) << c.lines;
  }
}

// With the focus on one procedure and a depth of 1, the graph keeps the procedure and what is a
// single step away from it.
TEST(XrefCommand, GraphAsDotWithFocusOnAProcedure) {
  const Configuration c;
  const std::string graph = platform::testPath("calls.dot");
  const Outcome outcome =
      run({"xref", "--graph", graph, "--focus=Склад.Остаток", "--depth", "1", c.v1, c.ui});
  // The test stops here on failure, as there would be no graph file worth reading afterwards.
  ASSERT_EQ(outcome.status, kAllAnalysed) << outcome.err;
  const std::string dot = readBack(graph);
  // Searching backwards from position 0 can match at the very start only, so this checks that the
  // file begins with the graph's header.
  EXPECT_EQ(dot.rfind("digraph calls {", 0), 0u) << dot;
  EXPECT_NE(dot.find("p0 [label=\"CommonModules.Склад.Остаток\""), std::string::npos) << dot;
  // The label is the number of calls: Остаток is called from another module once, by Цены.
  EXPECT_NE(dot.find("m2 -> p0 [xlabel=\"1\""), std::string::npos) << dot;
  // The interface calls other procedures of Склад, and Цены only at the second step.
  EXPECT_EQ(dot.find("Основной"), std::string::npos) << dot;
}

// The graph's file is the one the name given names, also where its bytes are not UTF-8.
TEST(XrefCommand, GraphFileHasTheNameGiven) {
  const Configuration c;
  // A folder of its own, so that listing it later gives the graph files and nothing else.
  const std::string folder = platform::testPath("named");
  // The path is built from bytes by the platform's functions rather than by u8path, because this
  // test deals with names that need not be UTF-8.
  std::filesystem::create_directories(platform::fileSystemPath(platform::pathFromBytes(folder)));
  for (const std::string& name : platform::kGivenFileNames) {
    const Outcome outcome = run({"xref", "--graph=" + folder + "/" + name, c.v1});
    EXPECT_EQ(outcome.status, kAllAnalysed) << outcome.err;
  }
  // The names are read back from the folder and turned into bytes again. Opening each file by its
  // given name would not show a file that was written under an altered one.
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(
           platform::fileSystemPath(platform::pathFromBytes(folder))))
    written.push_back(platform::pathToBytes(platform::pathText(entry.path().filename())));
  // The order in which a folder is listed is not specified, so both lists are sorted before they
  // are compared.
  std::sort(written.begin(), written.end());
  std::vector<std::string> given = platform::kGivenFileNames;
  std::sort(given.begin(), given.end());
  // Equality of the lists covers both directions: each given name exists, and no further file,
  // such as one with a changed name, is left beside them.
  EXPECT_EQ(written, given);
}

// A module file that cannot be read whole is told by xref and diff with the message plain brenn
// reports for it, and one past the 2 GiB - 1 bytes a module may have fails before it is read;
// xref answers the rest, diff compares nothing.
TEST(XrefCommand, UnreadableModulesGiveTheAnalyzersMessages) {
  // The file is written empty and then stretched to 0x80000000 = 2147483648 bytes, one more than
  // the 2147483647 a module may have. The test itself does not have to hold or write that much
  // data.
  const std::string longest = write("long/Module.txt", "");
  std::filesystem::resize_file(platform::fileSystemPath(platform::pathFromBytes(longest)),
                               0x80000000);
  // The first message is the system's description of ENOENT, asked for at run time because its
  // wording depends on the system. The second carries the file's size in bytes.
  const struct {
    const char* module;
    std::string message;
  } cases[] = {
      {"missing/Module.txt", platform::utf8(platform::errorDescription(ENOENT))},
      {"long/Module.txt", "Ошибка выделения памяти в размере: 2147483648"},
  };
  for (const auto& c : cases) {
    const std::string module = platform::testPath(c.module);
    // Plain brenn is run first to confirm the message in its JSON report. The same text is then
    // required of the two subcommands.
    const Outcome analysed = run({"--json", module});
    EXPECT_NE(analysed.out.find(",\"error\":\"" + c.message + "\""), std::string::npos)
        << analysed.out;
    // The form for the terminal: the path as it is shown, the severity, the message.
    const std::string told = std::string(c.module) + ": error: " + c.message + "\n";
    const Outcome xref = run({"xref", module});
    EXPECT_EQ(xref.status, kSomeNotAnalysed) << c.module;
    EXPECT_EQ(xref.err, told);
    // The same file is given as both versions, so it fails once for each side and the line is
    // expected twice.
    const Outcome diff = run({"diff", module, module});
    EXPECT_EQ(diff.status, kTrouble) << c.module;
    EXPECT_EQ(diff.err, told + told);
  }
  // Removed at once so that a file of 2 GiB does not stay in the test folder. The checks above do
  // not end the test when they fail, so this line is reached then too.
  std::filesystem::remove(platform::fileSystemPath(platform::pathFromBytes(longest)));
}

// Modules reached by name in both languages and a form whose attribute looks like a common
// module: the direct run and the reduce step over saved lines agree, and the report's parts
// and modules are chosen by --only and --module, --fail-on making problems fail the run.
TEST(XrefCommand, CallsByModuleNameFiltersAndFailOn) {
  // This function and its English counterpart below take the name of a module. Their bodies are
  // empty, so the link from the quoted name to the module has to come from the call itself and not
  // from what the function does.
  write("idiom/CommonModules/ОбщегоНазначения/Ext/Module.brn",
        "Функция ОбщийМодуль(Имя) Экспорт\nКонецФункции\n");
  write("idiom/CommonModules/Common/Ext/Module.brn",
        "Function CommonModule(Name) Export\nEndFunction\n");
  // Свернуть is exported but called just by Закрыть in the same module, the case of an export that
  // could go. Закрыть is not exported and has no callers, which is no finding at all.
  write("idiom/CommonModules/Склад/Ext/Module.brn",
        "Процедура Списать() Экспорт\nКонецПроцедуры\nПроцедура Свернуть() Экспорт\n"
        "КонецПроцедуры\nПроцедура Закрыть()\n  Свернуть();\nКонецПроцедуры\n");
  write("idiom/CommonModules/Stock/Ext/Module.brn", "Procedure WriteOff() Export\nEndProcedure\n");
  write("idiom/Documents/Заказ/Forms/Форма/Ext/Form/Module.brn",
        "&НаКлиенте\nПроцедура Провести()\n"
        "  Модуль = ОбщегоНазначения.ОбщийМодуль(\"Склад\");\n  Модуль.Списать();\n"
        "  Common.CommonModule(\"Stock\").WriteOff();\n  Склад.Очистить();\n"
        "  Модуль.Нет();\nКонецПроцедуры\n");
  const std::string idiom = platform::testPath("idiom");
  const std::string saved =
      write("idiom-saved/all.jsonl", savedLines({"--json", "--common-modules-from", idiom, idiom}));
  // The empty list stands for the full text report. The same options are added to both runs, so
  // the reduce step is also checked with the parts chosen.
  for (const std::vector<std::string>& form :
       {std::vector<std::string>{}, {"--json"}, {"--only=callers"}}) {
    std::vector<std::string> direct = {"xref", idiom};
    std::vector<std::string> reduced = {"xref", "--from-json", saved};
    direct.insert(direct.end(), form.begin(), form.end());
    reduced.insert(reduced.end(), form.begin(), form.end());
    EXPECT_EQ(run(reduced).out, run(direct).out) << (form.empty() ? "" : form[0]);
  }
  const std::string form = "idiom/Documents/Заказ/Forms/Форма/Ext/Form/Module.brn:";
  const Outcome problems = run({"xref", "--only=warnings,errors,unused", idiom});
  // An error found in the modules does not change the status by itself; that takes --fail-on,
  // checked at the end of the test.
  EXPECT_EQ(problems.status, kAllAnalysed);
  // The output is cut before the summary, so that only the chosen parts are compared.
  EXPECT_EQ(problems.out.substr(0, problems.out.find("xref: ")),
            form +
                "7: error: Модуль.Нет (Склад.Нет by module name): CommonModules.Склад has no "
                "procedure or function of this name\n" +
                form +
                "6: warning: Склад.Очистить: Склад may be a form attribute or a tabular "
                "section; the common module of this name has no exported procedure of "
                "this name\n"
                "idiom/CommonModules/Склад/Ext/Module.brn:3: note: CommonModules.Склад."
                "Свернуть is exported but only its own module calls it; its export could "
                "go\n");
  // The module is named in lower case and Склад is still found. The option chooses whose
  // definitions are listed, while their callers may be in other modules, as the form is here.
  const Outcome callers = run({"xref", "--only=callers", "--module=склад", idiom});
  EXPECT_EQ(callers.out.substr(0, callers.out.find("xref: ")),
            "idiom/CommonModules/Склад/Ext/Module.brn:1: CommonModules.Склад.Списать, exported, "
            "1 caller\n" +
                form +
                "4:   called by Documents.Заказ.Forms.Форма.Провести through Модуль.Списать\n"
                "idiom/CommonModules/Склад/Ext/Module.brn:3: CommonModules.Склад.Свернуть, "
                "exported, 1 caller\n"
                "idiom/CommonModules/Склад/Ext/Module.brn:6:   called by "
                "CommonModules.Склад.Закрыть\n"
                "idiom/CommonModules/Склад/Ext/Module.brn:5: CommonModules.Склад.Закрыть, "
                "0 callers\n");
  const std::string json = run({"xref", "--json", "--only=callers", idiom}).out;
  EXPECT_NE(json.find("{\"record\":\"call-by-module-name\",\"outcome\":\"resolved\",\"severity\":"
                      "null,\"call\":\"Stock.WriteOff\",\"type\":6,"),
            std::string::npos)
      << json;
  // The call Модуль.Нет is the error that makes this run fail. In the next two runs --module
  // limits the report to Stock, which has no problems, so the same folder passes for errors and
  // for warnings.
  EXPECT_EQ(run({"xref", "--fail-on=error", idiom}).status, kProblemsFound);
  EXPECT_EQ(run({"xref", "--fail-on=error", "--module=Stock", idiom}).status, kAllAnalysed);
  EXPECT_EQ(run({"xref", "--fail-on=warning", "--module=Stock", idiom}).status, kAllAnalysed);
}

// Where the exported files hold the descriptions, an attribute or tabular section they name is
// no problem; the saved lines carry the names, so the reduce step needs the files no more.
TEST(XrefCommand, DescribedAttributesAndTabularSectionsAreNoProblem) {
  // These two common modules have the same names as a tabular section and a form attribute written
  // below. Neither has the procedure that is called on that name, so without the descriptions the
  // calls look doubtful.
  write("described/CommonModules/Пользователи/Ext/Module.brn",
        "Функция Текущий() Экспорт\nКонецФункции\n");
  write("described/CommonModules/Snapshots/Ext/Module.brn",
        "Procedure Make() Export\nEndProcedure\n");
  write("described/Catalogs/Группы.xml",
        "<MetaDataObject><Catalog><Properties><Name>Группы</Name></Properties><ChildObjects>"
        "<TabularSection uuid=\"1\"><Properties><Name>Пользователи</Name></Properties>"
        "</TabularSection></ChildObjects></Catalog></MetaDataObject>\n");
  write(
      "described/Catalogs/Группы/Ext/ObjectModule.brn",
      "Процедура ПередЗаписью(Отказ)\n  Отказ = Пользователи.Количество() = 0;\nКонецПроцедуры\n");
  // The same case for a form: its attribute Snapshots is named in Form.xml, in the folder that
  // also holds the form's module folder.
  write("described/CommonForms/Settings/Ext/Form.xml",
        "<Form><Attributes><Attribute name=\"Snapshots\" id=\"1\"/></Attributes></Form>\n");
  write("described/CommonForms/Settings/Ext/Form/Module.brn",
        "&AtClient\nProcedure Refresh()\n  Snapshots.Clear();\nEndProcedure\n");
  const std::string described = platform::testPath("described");
  // The strictest setting, which fails on a warning, still passes. Both calls are counted apart in
  // the summary as calls of described attributes.
  const Outcome direct = run({"xref", "--fail-on=warning", "--only=errors,warnings", described});
  EXPECT_EQ(direct.status, kAllAnalysed) << direct.out;
  EXPECT_NE(direct.out.find("0 errors, 0 warnings (0 probably variables, 0 probably attributes), "
                            "2 calls of described attributes;"),
            std::string::npos)
      << direct.out;
  // Saved while the descriptions are still on disk. This has to come before they are removed,
  // since it is the moment at which their names get into the lines.
  const std::string saved =
      write("described-saved/all.jsonl",
            savedLines({"--json", "--common-modules-from", described, described}));
  // From here on the folder holds the modules alone, so what the saved run knows of the attributes
  // can come only from the lines.
  std::filesystem::remove(std::filesystem::u8path(described + "/Catalogs/Группы.xml"));
  std::filesystem::remove(
      std::filesystem::u8path(described + "/CommonForms/Settings/Ext/Form.xml"));
  EXPECT_EQ(run({"xref", "--from-json", "--only=errors,warnings", saved}).out, direct.out);
  // The counter-check: the same folder analysed directly without the descriptions now has warnings
  // and fails. This shows that it was the two files that made the calls acceptable above.
  EXPECT_EQ(run({"xref", "--fail-on=warning", described}).status, kProblemsFound);
}

TEST(XrefCommand, UsageErrors) {
  const Configuration c;
  // The expected text is the start of the error output. Entries without a line end at their close
  // leave open what follows, such as further nearest names or usage help, while those with one fix
  // the whole first line.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"xref"}, "brenn xref: no module file or folder given\n"},
      {{"xref", "--focus", "Цены", c.v1}, "brenn xref: --focus needs --graph\n"},
      {{"xref", "--graph", platform::testPath("g.gif"), c.v1},
       "brenn: g.gif: the graph is written as .dot, .svg or .png\n"},
      {{"xref", "--exclude", "Цены", c.v1}, "brenn xref: --exclude needs --graph\n"},
      {{"xref", "-"},
       "brenn: -: modules are read from files and folders, not from the standard input; saved "
       "JSON Lines are, with --from-json\n"},
      // A name that names nothing is an error, with the nearest names.
      {{"xref", "--graph", platform::testPath("g.dot"), "--focus", "Нет", c.v1},
       "brenn: --focus=Нет: no module is named Нет; the nearest names: CommonModules.Цены, "
       "CommonModules.Склад, "},
      {{"xref", "--graph", platform::testPath("g.dot"), "--focus=", c.v1},
       "brenn: --focus=: the name is empty; give a module, or a module and a procedure\n"},
      {{"xref", "--graph", platform::testPath("g.dot"), "--focus=Склад.Остатки", c.v1},
       "brenn: --focus=Склад.Остатки: CommonModules.Склад has no procedure Остатки; the nearest "
       "names: CommonModules.Склад.Остаток, "},
      {{"xref", "--graph", platform::testPath("g.dot"), "--exclude=Склад.Остаток", c.v1},
       "brenn: --exclude=Склад.Остаток: a module is left out, not a procedure\n"},
      {{"xref", "--graph", platform::testPath("g.dot"), "--max-nodes=0", c.v1},
       "brenn xref: --max-nodes takes a number from 1 to 9999"},
      {{"xref", "--only=errors,errors", c.v1},
       "brenn xref: --only takes a comma-separated list of errors, warnings, unused and callers"},
      {{"xref", "--fail-on=note", c.v1}, "brenn xref: --fail-on takes error or warning"},
      {{"diff", "--warnings=all", c.v1, c.v1}, "brenn diff: --warnings needs --diagnostics\n"},
      {{"xref", "--from-json", c.v1 + "/ОбщийМодуль.Цены.Модуль.txt"},
       "brenn: v1/ОбщийМодуль.Цены.Модуль.txt:1: not a report line of brenn --json\n"},
  };
  // The loop variable hides the configuration of the same name, which is no longer needed here, as
  // the paths were copied into the table.
  for (const auto& c : cases) {
    const Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, kTrouble) << c.args.back();
    // Cuts the output to the length of the expected text. If the output is shorter than that, the
    // two differ and the case fails.
    EXPECT_EQ(outcome.err.substr(0, c.err.size()), c.err);
  }
}

// Plain brenn takes the same operands: folders, lists of them, and common modules from a folder
// or from a list of names; each way registers Склад, so the interface's calls are found.
TEST(BrennOperands, FoldersListsAndCommonModulesFromAFolderOrAList) {
  const Configuration c;
  // The names are separated by a carriage return and a line feed. Were the carriage return kept as
  // part of a name, Склад would not be recognised and the call below would not be found.
  const std::string names = write("lists/names.txt", "Склад\r\nЦены\r\n");
  // The list names a folder, not a file, so an entry of such a list is treated as an operand would
  // be.
  const std::string operands = write("lists/operands.txt", c.ui + "\n");
  // The two ways of giving an option its value, as the next argument and after an equals sign, are
  // both used. The interface folder is an operand in one case and comes from the list in the
  // other.
  const std::vector<std::string> cases[] = {
      {"--json", "--common-modules-from", c.v1, c.ui},
      {"--json", "--common-modules-from=" + names, "--files-from", operands},
  };
  for (const std::vector<std::string>& args : cases) {
    const Outcome outcome = run(args);
    EXPECT_EQ(outcome.status, kAllParsed) << outcome.err;
    EXPECT_NE(outcome.out.find("\"name\":\"Склад.Нет\",\"type\":3"), std::string::npos)
        << args[2] << "\n"
        << outcome.out;
    // The interface's file alone: one line.
    EXPECT_EQ(outcome.out.find('\n'), outcome.out.size() - 1) << outcome.out;
    EXPECT_NE(outcome.out.find("Интерфейс.Основной.Модуль.txt\",\"parsed\":true"),
              std::string::npos);
  }
}

// Saved lines as brenn --json wrote them before it wrote the split digests.
std::string withoutSplitDigests(std::string lines) {
  // The comma and the quotes around the key belong to the text searched for, so commentMD5 does
  // not match inside headerCommentMD5. A digest that came first in its object, without a comma
  // before it, would not be found.
  for (const char* key :
       {"codeMD5", "commentMD5", "headerCommentMD5", "betweenCodeMD5", "betweenCommentMD5"}) {
    const std::string opening = std::string(",\"") + key + "\":\"";
    // Erases from the comma up to and including the quote that closes the value. For
    // ,"codeMD5":"ab" the opening is 12 characters, the closing quote is at 14, and 15 characters
    // go. The next search starts at the same place, because the rest of the line has moved there.
    // The value must hold no quote of its own.
    for (size_t at = lines.find(opening); at != std::string::npos; at = lines.find(opening, at))
      lines.erase(at, lines.find('"', at + opening.size()) + 1 - at);
  }
  return lines;
}

TEST(DiffCommand, FoldersPairedByModuleAndExitStatusAsDiff) {
  const Configuration c;
  // The next version in the other layout: Списать renamed, Остаток re-indented, Резерв changed,
  // the interface's file unchanged, Заказ dropped, Касса new.
  write("v2/ОбщийМодуль.Склад.Модуль.txt",
        "Функция Остаток(Товар) Экспорт\n\tВозврат   Резерв(Товар);\nКонецФункции\n"
        "Функция Резерв(Товар)\n  Возврат 1;\nКонецФункции\n"
        "Процедура СписатьВсё() Экспорт\nКонецПроцедуры\n");
  // Цены has the same text as in v1 but lies in the other layout. It counts as unchanged, since
  // modules are paired by their names and not by their paths.
  write("v2/CommonModules/Цены/Ext/Module.src",
        "Функция Цена(Товар) Экспорт\n  Возврат Склад.Остаток(Товар);\nКонецФункции\n");
  write("v2/CommonModules/Касса/Ext/Module.src", "Процедура Открыть()\nКонецПроцедуры\n");
  const std::string v2 = platform::testPath("v2");
  // Of the four definitions counted, Цена is unchanged, Остаток differs in white space, Списать is
  // renamed and Резерв changed. Провести and Открыть belong to a removed and an added module and
  // are not counted on their own. Остаток has no line in the report, only its place in the
  // summary.
  const Outcome outcome = run({"diff", c.v1, v2});
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  EXPECT_EQ(
      outcome.out,
      "v2/ОбщийМодуль.Склад.Модуль.txt:1: module code changed: CommonModules.Склад (definitions: "
      "code changed)\n"
      "v2/ОбщийМодуль.Склад.Модуль.txt:4: code changed: CommonModules.Склад.Резерв\n"
      "v2/ОбщийМодуль.Склад.Модуль.txt:7: renamed: CommonModules.Склад.СписатьВсё [export] from "
      "Списать (v1/CommonModules/Склад/Ext/Module.src:7:)\n"
      "v1/Documents/Заказ/Ext/ObjectModule.src:1: module removed: Documents.Заказ.ObjectModule\n"
      "v2/CommonModules/Касса/Ext/Module.src:1: module added: CommonModules.Касса\n"
      "diff: modules: 1 unchanged, 1 code changed, 1 added, 1 removed; definitions: 1 unchanged, "
      "1 white space or line ends only, 1 renamed, 1 code changed\n");
  EXPECT_EQ(run({"diff", c.v1, c.v1}).status, 0);

  // Saved snapshots compare as the folders do; lines saved before the split digests compare
  // with the kinds the layout-free digests tell, and the report says so.
  const std::string before = write("snap/v1.jsonl", savedLines({"--json", c.v1}));
  const std::string after = write("snap/v2.jsonl", savedLines({"--json", v2}));
  // The JSON form is compared because it has the most detail. The snapshots were made from the
  // same folders, so the records have to be identical.
  EXPECT_EQ(run({"diff", "--json", before, after}).out, run({"diff", "--json", c.v1, v2}).out);
  // Only the old side loses its split digests. One such side is enough for the report to say that
  // comments are not told from code.
  const std::string older =
      write("snap/v1-older.jsonl", withoutSplitDigests(savedLines({"--json", c.v1})));
  const Outcome degraded = run({"diff", older, after});
  EXPECT_EQ(degraded.status, 1) << degraded.err;
  EXPECT_NE(degraded.out.find("(definitions: code changed; comments not told from code: saved "
                              "lines without split digests)\n"),
            std::string::npos)
      << degraded.out;
  // The summaries agree even so, as neither version has a comment whose change could be taken for
  // a change of code.
  EXPECT_EQ(degraded.out.substr(degraded.out.find("diff: ")),
            outcome.out.substr(outcome.out.find("diff: ")));
}

// A vendor update: the year of every header comment, a body, a signature and a removed export.
TEST(DiffCommand, CodeChangesFirstWithPatchesAndTheCallersTheyBreak) {
  for (const char* version : {"update1", "update2"}) {
    // The character at index 6 of "update1" or "update2" is the digit that tells the two versions
    // apart.
    const bool old = version[6] == '1';
    write(std::string(version) + "/CommonModules/Склад/Ext/Module.brn",
          old ? "// Copyright (c) 2024\nФункция Остаток(Товар) Экспорт\n  Возврат 1;\n"
                "КонецФункции\n\nПроцедура Списать(Товар, Количество = 1) Экспорт\n"
                "КонецПроцедуры\n\nПроцедура Старая() Экспорт\nКонецПроцедуры\n"
              : "// Copyright (c) 2025\nФункция Остаток(Товар) Экспорт\n  Возврат 2;\n"
                "КонецФункции\n\nПроцедура Списать(Знач Товар, Количество) Экспорт\n"
                "КонецПроцедуры\n");
    write(std::string(version) + "/CommonModules/Цены/Ext/Module.brn",
          std::string("// Copyright (c) ") + (old ? "2024" : "2025") +
              "\nФункция Цена(Товар) Экспорт\n  Склад.Списать(Товар);\n  Склад.Старая();\n"
              "  Возврат Склад.Остаток(Товар);\nКонецФункции\n");
  }
  const std::string v1 = platform::testPath("update1");
  const std::string v2 = platform::testPath("update2");
  const Outcome outcome = run({"diff", "--callers", "--patch", v1, v2});
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  EXPECT_EQ(
      outcome.out,
      "1 module: comments only (--show=comments lists them)\n"
      "update2/CommonModules/Склад/Ext/Module.brn:1: module code changed: CommonModules.Склад "
      "(header comment: comments only; definitions: code changed)\n"
      "update2/CommonModules/Склад/Ext/Module.brn:2: code changed: "
      "CommonModules.Склад.Остаток [export]\n"
      "@@ -2,3 +2,3 @@\n Функция Остаток(Товар) Экспорт\n-  Возврат 1;\n+  Возврат 2;\n"
      " КонецФункции\n"
      "update2/CommonModules/Склад/Ext/Module.brn:6: code changed: CommonModules.Склад.Списать "
      "[export] (signature: Знач added to Товар, default of Количество changed)\n"
      "@@ -6,2 +6,2 @@\n-Процедура Списать(Товар, Количество = 1) Экспорт\n"
      "+Процедура Списать(Знач Товар, Количество) Экспорт\n КонецПроцедуры\n"
      "update1/CommonModules/Склад/Ext/Module.brn:9: removed: CommonModules.Склад.Старая "
      "[export]\n"
      "update1/CommonModules/Склад/Ext/Module.brn:6: code changed: CommonModules.Склад.Списать "
      "[export] (signature: Знач added to Товар, default of Количество changed), breaks 1 "
      "caller\n"
      "update2/CommonModules/Цены/Ext/Module.brn:3:   called by CommonModules.Цены.Цена\n"
      "update1/CommonModules/Склад/Ext/Module.brn:9: removed: CommonModules.Склад.Старая "
      "[export], breaks 1 caller\n"
      "update2/CommonModules/Цены/Ext/Module.brn:4:   called by CommonModules.Цены.Цена\n"
      "diff: modules: 1 comments only, 1 code changed; definitions: 1 unchanged, 2 code "
      "changed, 1 removed\n");
  // With comments shown, the module that was merely counted before gets a line of its own, and the
  // hint that named the option must then disappear.
  const Outcome shown = run({"diff", "--show=comments,layout", v1, v2});
  EXPECT_NE(shown.out.find("\nupdate2/CommonModules/Цены/Ext/Module.brn:1: module comments only: "
                           "CommonModules.Цены (header comment: comments only)\n"),
            std::string::npos)
      << shown.out;
  EXPECT_EQ(shown.out.find("--show=comments lists them"), std::string::npos) << shown.out;
  const Outcome json = run({"diff", "--json", "--callers", v1, v2});
  EXPECT_NE(json.out.find("{\"record\":\"caller\",\"change\":\"removed\",\"module\":"
                          "\"CommonModules.Склад\",\"old\":{\"file\":"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"signature\":[\"Знач added to Товар\",\"default of Количество "
                          "changed\"]"),
            std::string::npos);
  // One unknown name in the list makes the whole option an error, although the other name is
  // valid.
  EXPECT_EQ(run({"diff", "--show=code,bogus", v1, v2}).status, 2);
}

// A name with a line end cannot forge a line of the report.
TEST(DiffCommand, PathsShownPrintable) {
  // The text is also a format string: the first place is for the module's digest, the second for
  // the definition's. The backslash and the letter n reach the file as a JSON escape, so the path
  // has a real line end once it is read.
  const char* line =
      "{\"file\":\"a\\n: forged\",\"parsed\":true,\"moduleMD5\":\"%s\","
      "\"functions\":[{\"name\":\"П\",\"lineStart\":1,\"md5\":\"%s\"}]}\n";
  char before[200];
  char after[200];
  // The digests are short made-up words. It is enough that they differ between the two files, as
  // then both the module and its definition count as changed.
  std::snprintf(before, sizeof before, line, "m1", "d1");
  std::snprintf(after, sizeof after, line, "m2", "d2");
  const Outcome outcome =
      run({"diff", write("forged/v1.jsonl", before), write("forged/v2.jsonl", after)});
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  // The module line, its definition's and the summary: the line end is shown, not written (on
  // Windows the path's backslash is a separator before it is shown).
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 3) << outcome.out;
  // The search starts at the letter after the backslash, so it does not matter how the separator
  // before it is shown.
  EXPECT_NE(outcome.out.find("n: forged:1: module code changed: "), std::string::npos)
      << outcome.out;
}

TEST(DiffCommand, TwoFilesAreTwoVersionsOfOneModule) {
  // The two files differ in name and in extension. Given as folders, modules are paired by name;
  // two single files are paired with each other whatever they are called.
  const std::string old = write("files/old.txt", kStock);
  const std::string now =
      write("files/new.src", std::string(kStock) + "Процедура Ещё()\nКонецПроцедуры\n");
  const Outcome outcome = run({"diff", "--json", old, now});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.out.find("{\"record\":\"definition\",\"change\":\"added\",\"module\":\"new\","
                             "\"old\":null,\"new\":{\"file\":"),
            std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find("new.src\",\"name\":\"Ещё\",\"line\":9},\"export\":false}"),
            std::string::npos)
      << outcome.out;
  // A single operand leaves nothing to compare with, and a missing file cannot be compared. Both
  // give 2, apart from the 1 that stands for a difference.
  EXPECT_EQ(run({"diff", old}).status, 2);
  EXPECT_EQ(run({"diff", old, platform::testPath("files/missing.txt")}).status, 2);
}

// The identifier given to the common module in the description. It comes back in the error
// messages and in the name of the entry that holds the module's text, this identifier followed by
// ".0".
constexpr char kStockId[] = "7a2c5e18-0b9f-4d34-9e6a-31f8c7d2b0e4";

// A configuration of one common module, its source given as description lines, and one
// interface that calls it.
cfpack::Configuration described(const std::string& stockSource) {
  // The source is inserted between the module's line and the interface's, so it must be made of
  // whole description lines. An empty source gives a module without a text. The interface calls
  // Остаток and Резерв whatever the source defines, which lets a test choose how those calls turn
  // out.
  cfpack::Configuration configuration;
  std::string error;
  EXPECT_TRUE(
      cfpack::parseDescription("metadata 6b1f0c2e-93d4-4a57-b8e1-2c7d90a5f314\n"
                               "module " +
                                   std::string(kStockId) + " Склад\n" + stockSource +
                                   "interface 2f7b9d04-6a1e-4c83-9b52-e0d4c8a7f613 Заказ\n"
                                   "  Склад.Остаток\n"
                                   "  Склад.Резерв\n",
                               configuration, error))
      << error;
  return configuration;
}

// A container as the writer builds it from a description: its common modules' sources and its
// interfaces' calls become the configuration.
std::string container(const std::string& name, const std::string& stockSource) {
  // Builds the container in memory, writes it under the given name and returns its path, ready to
  // be an operand. The name's extension is left to the test.
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, described(stockSource));
  return write(name, writer.build().bytes);
}

const char kStockV1[] =
    "  | Функция Остаток() Экспорт\n  |   Возврат Резерв();\n  | КонецФункции\n"
    "  | Функция Резерв()\n  | КонецФункции\n";
// Резерв becomes Запас both where it is defined and where it is called. The comparison should
// therefore find one renamed definition and one whose code changed, Остаток.
const char kStockV2[] =
    "  | Функция Остаток() Экспорт\n  |   Возврат Запас();\n  | КонецФункции\n"
    "  | Функция Запас()\n  | КонецФункции\n";

// A container under another name is read as one, not as a module's text; one without the lists
// a configuration's holds (an extension's) is refused as what it is not.
TEST(ContainerInput, AContainerIsKnownByItsBytes) {
  // The extension says nothing about the content. If the file were taken for a module's text, its
  // bytes would give a syntax error and not a definition of Склад.
  const std::string renamed =
      container("copy.bin", "  | Процедура Остаток() Экспорт\n  | КонецПроцедуры\n");
  const Outcome read = run({"xref", renamed});
  EXPECT_EQ(read.status, kAllAnalysed) << read.err;
  // A module from a container is shown as if the container were a folder and the module a file in
  // it, named as in the flat layout.
  EXPECT_NE(read.out.find("copy.bin/ОбщийМодуль.Склад.Модуль.txt:1: CommonModules.Склад.Остаток"),
            std::string::npos)
      << read.out;
  // A container with the two entries needed to get past its opening steps: root names the entry
  // meta, and meta holds an empty list where the lists of a configuration are looked for.
  cfpack::CfWriter writer;
  writer.addEntry(u"root", "{2,meta,}");
  writer.addEntry(u"meta", "{}");
  const std::string extension = write("extension.cfe", writer.build().bytes);
  const Outcome refused = run({"xref", extension});
  EXPECT_EQ(refused.status, kTrouble);
  EXPECT_EQ(refused.err,
            "brenn: extension.cfe: a container, but not a configuration's: Не найден список "
            "идентификаторов интерфейсов\n");
  // The run is refused before a report is begun, so standard output stays empty.
  EXPECT_EQ(refused.out, "");
}

TEST(ContainerInput, XrefAndDiffReadTheModulesOutOfTheContainer) {
  const std::string v1 = container("v1.cf", kStockV1);
  // The three calls are the two of the interface and the own one from Остаток. Склад.Остаток
  // resolves and Склад.Резерв is not exported, hence 1/1 for the common module.
  const Outcome xref = run({"xref", v1});
  EXPECT_EQ(xref.status, kAllAnalysed) << xref.err;
  EXPECT_EQ(
      xref.out,
      "v1.cf/Интерфейс.Заказ.Модуль.txt:2: error: Склад.Резерв: CommonModules.Склад.Резерв is "
      "not exported\n"
      "v1.cf/ОбщийМодуль.Склад.Модуль.txt:1: CommonModules.Склад.Остаток, exported, 1 caller\n"
      "v1.cf/Интерфейс.Заказ.Модуль.txt:1:   called by Interfaces.Заказ (outside definitions)\n"
      "v1.cf/ОбщийМодуль.Склад.Модуль.txt:4: CommonModules.Склад.Резерв, 1 caller\n"
      "v1.cf/ОбщийМодуль.Склад.Модуль.txt:2:   called by CommonModules.Склад.Остаток\n"
      "xref: 2 modules, 2 definitions, 3 calls (by type 0: 0, 1: 1, 2: 0, 3: 2, 4: 0, 5: 0, "
      "by module name: 0); resolved/unresolved: own 1/0, common module 1/1, manager 0/0, "
      "by module name 0/0; 1 errors, 0 warnings (0 probably variables, 0 probably attributes), "
      "0 calls of described attributes; unused exports: 0 never called, 0 called only from their "
      "own module\n");

  const std::string v2 = container("v2.cf", kStockV2);
  // The interface is the same in both containers and makes the one unchanged module. Остаток
  // counts as changed because the name it calls has changed.
  const Outcome diff = run({"diff", v1, v2});
  EXPECT_EQ(diff.status, 1) << diff.err;
  EXPECT_EQ(diff.out,
            "v2.cf/ОбщийМодуль.Склад.Модуль.txt:1: module code changed: CommonModules.Склад "
            "(definitions: code changed)\n"
            "v2.cf/ОбщийМодуль.Склад.Модуль.txt:1: code changed: CommonModules.Склад.Остаток "
            "[export]\n"
            "v2.cf/ОбщийМодуль.Склад.Модуль.txt:4: renamed: CommonModules.Склад.Запас from Резерв "
            "(v1.cf/ОбщийМодуль.Склад.Модуль.txt:4:)\n"
            "diff: modules: 1 unchanged, 1 code changed; definitions: 1 renamed, 1 code changed\n");

  // Here the name says that it is a container and the bytes do not. The file is refused and not
  // analysed as text. The check covers the beginning of the message, up to where the reason
  // starts.
  const std::string damaged = write("damaged.cf", "not a container");
  const Outcome unreadable = run({"xref", damaged});
  EXPECT_EQ(unreadable.status, kTrouble);
  EXPECT_EQ(unreadable.err.rfind("brenn: damaged.cf: ", 0), 0u) << unreadable.err;
}

// Removes every occurrence of the part, searching on from the same position because the rest has
// moved there. The part must not be empty: an empty one is found at each step without the text
// getting shorter, and the loop would not end.
std::string withoutText(std::string text, const std::string& part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
    text.erase(at, part.size());
  return text;
}

// Containers in the layout of real ones give what the writer's give: nested containers whose
// header counts 0 or 1 entries, and an outer container counted by its table.
TEST(ContainerInput, RealContainersGiveTheirModules) {
  // The containers made by the writer give the reference output. Writing v1.cf here also leaves
  // the file that the next run reads by its path, so the order of the two lines matters.
  const Outcome xref = run({"xref", container("v1.cf", kStockV1)});
  const Outcome diff = run({"diff", platform::testPath("v1.cf"), container("v2.cf", kStockV2)});
  // The two versions are built with different counts from the same descriptions, so both variants
  // are read in one comparison.
  const std::string v1 =
      write("real/v1.cf", tarvik::fixture::realConfiguration(described(kStockV1), 0));
  const std::string v2 =
      write("real/v2.cf", tarvik::fixture::realConfiguration(described(kStockV2), 1, 1));
  const Outcome realXref = run({"xref", v1});
  EXPECT_EQ(realXref.status, kAllAnalysed) << realXref.err;
  // The files lie in a folder named real, which stands in each path shown. With that taken out,
  // the reports must be the same to the letter.
  EXPECT_EQ(withoutText(realXref.out, "real/"), xref.out);
  const Outcome realDiff = run({"diff", v1, v2});
  EXPECT_EQ(realDiff.status, kDifferent) << realDiff.err;
  EXPECT_EQ(withoutText(realDiff.out, "real/"), diff.out);
}

// A module the container cannot give fails, under the name its file would have had: xref answers
// for the others and says that one failed; diff does not compare a side it could not read.
TEST(ContainerInput, ModulesTheContainerCannotGiveFail) {
  // The configuration is kept in a variable because the identifier of its module is needed to find
  // the entry to replace.
  const cfpack::Configuration configuration = described(kStockV1);
  std::vector<tarvik::fixture::StoredEntry> entries =
      tarvik::fixture::configurationEntries(configuration, 1);
  for (tarvik::fixture::StoredEntry& entry : entries) {
    // The entry with the module's text is exchanged for a run of line ends one byte longer than
    // the limit once unpacked. Being one repeated character, it packs into little space, so the
    // limit has to be applied to the unpacked size and not to the size in the file.
    if (entry.name == configuration.modules[0].id + u".0")
      entry.data = tarvik::fixture::deflatedRun('\n', uint64_t{tarvik::kModuleEntryLimit} + 1);
  }
  // The container is put together after the exchange, and its header counts the entries as they
  // are then.
  const std::string bomb = write(
      "bomb.cf", tarvik::fixture::realContainer(entries, static_cast<uint32_t>(entries.size())));
  const Outcome xref = run({"xref", bomb});
  EXPECT_EQ(xref.status, kSomeNotAnalysed);
  // The name is the one the module's file would have had, and the message gives the module, its
  // identifier and the reason.
  EXPECT_EQ(xref.err,
            "bomb.cf/ОбщийМодуль.Склад.Модуль.txt: error: Не прочитан текст общего "
            "модуля Склад (" +
                std::string(kStockId) + "). module text over 256 MiB\n");
  // The calls into the module are not known to fail: warnings with that reason.
  EXPECT_EQ(xref.out.substr(0, xref.out.find("xref: ")),
            "bomb.cf/Интерфейс.Заказ.Модуль.txt:1: warning: Склад.Остаток: CommonModules.Склад "
            "could not be analysed, so the call is not checked\n"
            "bomb.cf/Интерфейс.Заказ.Модуль.txt:2: warning: Склад.Резерв: CommonModules.Склад "
            "could not be analysed, so the call is not checked\n");
  // The module that failed is still one of the 2 modules, with no definitions. The two calls into
  // it are type 3 but stand on neither side of resolved/unresolved, since nothing is known of
  // their target. They are the 2 warnings.
  EXPECT_EQ(
      xref.out.substr(xref.out.find("xref: ")),
      "xref: 2 modules, 0 definitions, 2 calls (by type 0: 0, 1: 0, 2: 0, 3: 2, 4: 0, 5: 0, "
      "by module name: 0); resolved/unresolved: own 0/0, common module 0/0, manager 0/0, "
      "by module name 0/0; 0 errors, 2 warnings (0 probably variables, 0 probably "
      "attributes), 0 calls of described attributes; unused exports: 0 never called, 0 called "
      "only from their own module\n");

  // Without its source the module has no ".0" entry at all.
  const std::string unread = container("unread.cf", "");
  // One side is complete, and still no comparison is printed: without the text of Склад, its
  // definitions would look as if they had been removed.
  const Outcome diff = run({"diff", container("v1.cf", kStockV1), unread});
  EXPECT_EQ(diff.status, kTrouble);
  EXPECT_EQ(diff.out, "");
  EXPECT_EQ(diff.err,
            "unread.cf/ОбщийМодуль.Склад.Модуль.txt: error: Не прочитан текст общего "
            "модуля Склад (" +
                std::string(kStockId) + "). Не найден блок " + std::string(kStockId) + ".0\n");
  // Two equal sides that cannot be read are trouble as well. Reporting them as the same would
  // claim a comparison that was not made.
  EXPECT_EQ(run({"diff", unread, unread}).status, kTrouble);
}

}  // namespace
}  // namespace brenn::cli
