// Tests of the brenn command run in-process: exit codes, streams, and the options' effects.
#include "cli/brenn/command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/file.h"
#include "platform/test_files.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

// The path as the command's arguments give it.
std::string writeModule(const std::string& name, const std::string& bytes) {
  // runBrenn takes UTF-8 arguments and repeats them in reports and messages, so the tests can
  // compare against this same string.
  return platform::utf8(platform::writeTestFile(name, bytes));
}

// A path as the JSON report writes it.
std::string jsonText(const std::string& path) {
  // Doubles each backslash and changes nothing else, so C:\t becomes C:\\t. It therefore suits
  // only paths without quotes or control characters.
  std::string out;
  for (char c : path) {
    if (c == '\\')
      out += '\\';
    out += c;
  }
  return out;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// errIsTerminal keeps its default of false, so no progress line gets into `err` and the tests can
// compare that stream exactly.
Outcome run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = runBrenn(args, out, err);
  return {status, out.str(), err.str()};
}

// The version text is built from BRENNPARSER_VERSION, so these expectations change with it. The
// "a" operands name no prepared file: each of these runs must end before any module is opened.
TEST(BrennCommand, VersionAndUsageErrors) {
  const std::string tryHelp = "\nTry 'brenn --help'.\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"--version"}, kAllParsed, "brenn 1.0.0.7\n", ""},
      {{"-V", "a"}, kAllParsed, "brenn 1.0.0.7\n", ""},
      {{"--contexts", "x", "a"},
       kUsageError,
       "",
       "brenn: --contexts takes a number from 0 to 7, not 'x'" + tryHelp},
      {{"--jsn", "a"},
       kUsageError,
       "",
       "brenn: unknown option '--jsn'; did you mean '--json'?" + tryHelp},
      {{"--json"}, kUsageError, "", "brenn: no module file given" + tryHelp},
  };
  for (const auto& c : cases) {
    const Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args[0];
    EXPECT_EQ(outcome.out, c.out) << c.args[0];
    EXPECT_EQ(outcome.err, c.err) << c.args[0];
  }
}

TEST(BrennCommand, HelpDocumentsTheCodes) {
  const Outcome help = run({"-h"});
  EXPECT_EQ(help.status, kAllParsed);
  // rfind with position 0 can match only at the start, so this checks how the help begins.
  EXPECT_EQ(help.out.rfind("Usage: brenn [OPTION...] FILE...\n", 0), 0u);
  // The spaces belong to what is checked: a change in the column layout of the help fails here
  // too.
  for (const char* line :
       {"  -j, --jobs=N ", "      --contexts=N ", "    3   common module call\n",
        "    16  client and external connection\n", "    5   &AtClientAtServer\n"})
    EXPECT_NE(help.out.find(line), std::string::npos) << line;
}

TEST(BrennCommand, OneJsonLinePerFileAndExitStatus) {
  const std::string good = writeModule("модуль.txt",
                                       "\xEF\xBB\xBF"
                                       "А = 1;\r\n");
  const std::string bad = writeModule("bad.txt", "А = !;");
  const Outcome both = run({"--json", good, bad});
  EXPECT_EQ(both.status, kSomeFailed);
  EXPECT_EQ(both.err, "2 files: 1 parsed, 1 failed, 0 warnings\n");
  std::istringstream lines(both.out);
  std::string first, second, rest;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_FALSE(std::getline(lines, rest));
  EXPECT_EQ(first.rfind("{\"file\":\"" + jsonText(good) + "\",\"parsed\":true,\"error\":\"\",", 0),
            0u)
      << first;
  EXPECT_EQ(second,
            "{\"file\":\"" + jsonText(bad) +
                "\",\"parsed\":false,\"error\":\"В строке 1 непредусмотренный символ как "
                "разделитель: '!' (33)\",\"errorLine\":1,\"errorColumn\":5,\"moduleMD5\":\"\","
                "\"warnings\":[],\"warningPositions\":[],\"functions\":[],"
                "\"startBlock\":null,\"endBlock\":null,\"strings\":[],\"calls\":[],"
                "\"moduleBodyMD5\":\"\",\"headerCommentMD5\":\"\",\"betweenCodeMD5\":\"\","
                "\"betweenCommentMD5\":\"\",\"callsByModuleName\":[],"
                "\"describedNames\":[]}");
  EXPECT_EQ(run({good}).status, kAllParsed);
}

TEST(BrennCommand, DiagnosticsOnStderr) {
  const std::string module = writeModule("diagnosed.txt",
                                         "#Область А\r\n  КонецЦикла;\r\nПроцедура П()\r\n"
                                         "  КонецФункции\r\n");
  const std::string warning = module + ":1:1: warning: Ошибка при разборе строки с директивой\n";
  const std::string error = module +
                            ":4:3: error: В строке 4 непредвиденное появление КонецФункции, "
                            "ожидается закрытие определения функции (процедуры) П из строки 3\n";
  const std::string missing = "/nonexistent/m.txt: error: No such file or directory\n";
  const std::string summary = "2 files: 0 parsed, 2 failed, 1 warnings\n";
  // Over more than one file the warnings are grouped, after the errors.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--json", module, "/nonexistent/m.txt"}, summary},
      {{"--json", "--diagnostics", module, "/nonexistent/m.txt"},
       error + missing + warning + summary},
      {{module, "/nonexistent/m.txt"}, error + missing + warning + summary},
      {{"--warnings=all", module, "/nonexistent/m.txt"}, warning + error + missing + summary},
      {{"--warnings=none", module, "/nonexistent/m.txt"}, error + missing + summary},
      {{"-q", module, "/nonexistent/m.txt"}, error + missing + warning},
      {{"--json", "--quiet", module, "/nonexistent/m.txt"}, ""},
  };
  for (const auto& c : cases) {
    const Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, kSomeFailed);
    EXPECT_EQ(outcome.err, c.err) << c.args[1];
  }
}

// Each warning text once, at its first place in file order, with the count of the others; a run
// over one file lists every warning.
TEST(BrennCommand, WarningsGroupedOverManyFiles) {
  const std::string first =
      writeModule("regions_a.txt", "#Область А\r\n#КонецОбласти\r\nА = 1;\r\n");
  const std::string second = writeModule("regions_b.txt", "#Область Б\r\nБ = 1;\r\n");
  const std::string region = ": warning: Ошибка при разборе строки с директивой";
  EXPECT_EQ(run({"-j2", second, first}).err,
            second + ":1:1" + region + " (and 2 more like it; --warnings=all lists them)\n" +
                "2 files: 2 parsed, 0 failed, 3 warnings\n");
  EXPECT_EQ(run({first}).err, first + ":1:1" + region + "\n" + first + ":2:1" + region + "\n" +
                                  "1 files: 1 parsed, 0 failed, 2 warnings\n");
  EXPECT_EQ(run({"--warnings=grouped", first}).err,
            first + ":1:1" + region + " (and 1 more like it; --warnings=all lists them)\n" +
                "1 files: 1 parsed, 0 failed, 2 warnings\n");
  EXPECT_EQ(run({"--warnings=some", first}).status, kUsageError);
}

// A module saved in Windows-1251 fails as the add-in fails it, with a note on stderr; converted
// in memory it is analysed as its UTF-8 text, digests included.
TEST(BrennCommand, Windows1251Modules) {
  const std::string text = "Процедура Тест()\r\n  Сообщить(\"Привет\");\r\nКонецПроцедуры\r\n";
  const std::string inUtf8 = writeModule("saved_utf8.txt", text);
  // The same text in the other encoding, so any difference between the two reports comes from the
  // conversion.
  const std::string in1251 =
      writeModule("saved_1251.txt", platform::utf16ToCp1251(platform::utf8ToUtf16(text)));
  // The report of the UTF-8 file, past its file name.
  const auto reportOf = [](const std::string& line) {
    // Cuts off the file name, the one part that must differ between the two files. If the key were
    // absent, substr would throw and fail the test.
    return line.substr(line.find(",\"parsed\""));
  };
  const std::string expected = reportOf(run({"--json", inUtf8}).out);
  // The note is given only when a file fails while taken as UTF-8, so the runs with --encoding
  // expect a summary and no note.
  const std::string note = in1251 +
                           ": note: the file is not UTF-8 but reads as Windows-1251 "
                           "(--encoding=cp1251 analyses it)\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"--json", in1251}, kSomeFailed, note + "1 files: 0 parsed, 1 failed, 0 warnings\n"},
      {{"--json", "--encoding=cp1251", in1251},
       kAllParsed,
       "1 files: 1 parsed, 0 failed, 0 warnings\n"},
      {{"--json", "--encoding", "auto", in1251},
       kAllParsed,
       "1 files: 1 parsed, 0 failed, 0 warnings\n"},
      // A UTF-8 file stays as it is under auto.
      {{"--json", "--encoding=auto", inUtf8},
       kAllParsed,
       "1 files: 1 parsed, 0 failed, 0 warnings\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args[1];
    EXPECT_EQ(outcome.err, c.err) << c.args[1];
    // Only runs that parsed have a report to match; the first case fails before there is a result
    // to compare.
    if (c.status == kAllParsed) {
      EXPECT_EQ(reportOf(outcome.out), expected) << c.args[1];
    }
  }
  // A text report also puts the error itself on stderr, so the note is searched for instead of
  // compared with the whole stream.
  const Outcome text1251 = run({in1251});
  EXPECT_NE(text1251.err.find(note), std::string::npos) << text1251.err;
}

// The first globals file parses and leaves a model, the second cannot be opened, and neither can
// the module. The run compares the number of models before and after the module's own parse, finds
// no new one and reports none. The summary counts the operand only, not the globals files.
TEST(BrennCommand, FailedGlobalsFileLeavesNoModelForAFailedModule) {
  const std::string globals = writeModule("globals.txt", "Б = 2;");
  const Outcome outcome = run({"--json", "--globals-from", globals, "--globals-from",
                               "/nonexistent/g.txt", "/nonexistent/m.txt"});
  EXPECT_EQ(outcome.status, kSomeFailed);
  EXPECT_EQ(outcome.err,
            "brenn: /nonexistent/g.txt: No such file or directory\n"
            "1 files: 0 parsed, 1 failed, 0 warnings\n");
  // The globals module's model is still the analyzer's, but it does not describe this file.
  EXPECT_NE(outcome.out.find("\"moduleMD5\":\"\""), std::string::npos) << outcome.out;
}

TEST(BrennCommand, DebugLogCoversEveryFile) {
  const std::string module = writeModule("logged.txt", "А;");
  const std::string log = platform::testPath("brenn.log");
  ASSERT_EQ(run({"--debug-log", log, module, module}).status, kAllParsed);
  std::ifstream file(log, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const std::string header = "-----------------------------------------------------\r\n" + module;
  const size_t first = bytes.str().find(header);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(bytes.str().find(header, first + 1), std::string::npos);
  const Outcome failed = run({"--debug-log", "/nonexistent/dir/x.log", module});
  EXPECT_EQ(failed.status, kSomeFailed);
  EXPECT_EQ(failed.err,
            "brenn: /nonexistent/dir/x.log: No such file or directory\n"
            "1 files: 1 parsed, 0 failed, 0 warnings\n");
}

// Each file has its own analyzer, so files analysed at once report exactly what a serial run
// does, in the same order, failures and diagnostics included.
TEST(BrennCommand, ParallelJobsGiveTheSerialOutput) {
  const std::string globals =
      writeModule("jobs_globals.txt", "Процедура Общая() Экспорт\r\nКонецПроцедуры\r\n");
  std::vector<std::string> files;
  // Of the thirty files, six do not exist (4, 9, ... 29). Of the rest, the eight whose number
  // divides by 3 end in a statement that does not parse, and sixteen are well formed. Successes
  // and failures are thus mixed throughout the order.
  for (int i = 0; i < 30; ++i) {
    const std::string n = std::to_string(i);
    std::string text =
        "Процедура П" + n + "(А)\r\n\tОбщая();\r\n\tП" + n + "(А);\r\nКонецПроцедуры\r\n";
    files.push_back(i % 5 == 4 ? "/nonexistent/" + n + ".txt"
                               : writeModule("jobs" + n + ".txt", i % 3 ? text : text + "А = !;"));
  }
  // These cover the JSON report, the text report without calls, and a set-up that fails for every
  // file, so that each one also writes its own message to stderr.
  const std::vector<std::string> optionSets[] = {
      {"--json"},
      {"--no-calls"},
      {"--json", "--globals-from", globals, "--globals-from", "/nonexistent/g.txt"},
  };
  for (const std::vector<std::string>& options : optionSets) {
    // Serial, seven jobs, and the default of one job per processor.
    std::vector<std::string> args[3] = {options, options, options};
    // The third list gets no jobs option, which leaves it to the default.
    args[0].insert(args[0].end(), {"-j", "1"});
    args[1].insert(args[1].end(), {"--jobs", "7"});
    for (std::vector<std::string>& list : args)
      list.insert(list.end(), files.begin(), files.end());
    const Outcome serial = run(args[0]);
    EXPECT_EQ(serial.status, kSomeFailed);
    // File 28 is the last well-formed one, so finding its procedure shows that the serial run went
    // on past the earlier failures. Without this, two outputs cut short alike would still compare
    // equal.
    EXPECT_NE(serial.out.find("П28"), std::string::npos) << serial.out;
    for (int i = 1; i < 3; ++i) {
      const Outcome parallel = run(args[i]);
      // The label is the first argument after the shared options: "--jobs" for the run with seven
      // jobs, the first file's path for the default one.
      EXPECT_EQ(parallel.status, serial.status) << args[i][options.size()];
      EXPECT_EQ(parallel.out, serial.out) << args[i][options.size()];
      EXPECT_EQ(parallel.err, serial.err) << args[i][options.size()];
    }
  }
}

// The files of a run are analysed in batches whose digests are computed together: each file's
// report and messages are those of a run over it alone, in the files' order, whether the
// batch holds failures, globals files or a file too large to share one, and whether the batches
// are those of several jobs or the one of a serial run, where a large file's report waits for
// its digests while the files after it are analysed.
TEST(BrennCommand, FilesInOneBatchReportAsEachAlone) {
  const std::string globals =
      writeModule("batch_globals.txt", "Процедура Общая() Экспорт\r\nКонецПроцедуры\r\n");
  std::vector<std::string> files;
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    std::string text = "#Область О" + n + "\r\n// о П" + n + "\r\nПроцедура П" + n +
                       "(А)\r\n\tОбщая();\r\nКонецПроцедуры\r\n#КонецОбласти\r\n";
    // A large one ends a batch and makes one of its own; in a serial run the second holds up
    // the reports of too many bytes after the first, whose digests are then finished.
    while ((i == 21 || i == 22) && text.size() < (2 << 20))
      text += "// " + std::string(1000, 'x') + "\r\n";
    files.push_back(i % 7 == 6 ? "/nonexistent/" + n + ".txt"
                               : writeModule("batch" + n + ".txt", i % 9 ? text : text + "А = !;"));
  }
  for (const char* mode : {"--json", "--no-calls"}) {
    const std::vector<std::string> options = {
        mode,    "--diagnostics",  "--warnings=all",    "--quiet", "--globals-from",
        globals, "--globals-from", "/nonexistent/g.txt"};
    std::vector<std::string> args = options;
    args.insert(args.end(), files.begin(), files.end());
    const Outcome together = run(args);
    args.push_back("-j1");
    const Outcome serial = run(args);
    std::string out, err;
    for (const std::string& file : files) {
      args = options;
      args.push_back(file);
      const Outcome alone = run(args);
      out += alone.out;
      err += alone.err;
    }
    EXPECT_EQ(together.status, kSomeFailed);
    EXPECT_EQ(together.out, out) << mode;
    EXPECT_EQ(together.err, err) << mode;
    EXPECT_EQ(serial.status, kSomeFailed);
    EXPECT_EQ(serial.out, out) << mode;
    EXPECT_EQ(serial.err, err) << mode;
  }
}

}  // namespace
}  // namespace brenn::cli
