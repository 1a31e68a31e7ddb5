// The tarvik command end to end on a generated container: arguments, outcomes and their texts.
#include "cli/tarvik/tarvik_command.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/file.h"
#include "platform/scratch_folder.h"
#include "platform/test_files.h"
#include "reader/module_source.h"
#include "reader/real_layout_fixture.h"
#include "reader/writer/configuration.h"

#if defined(__linux__)
#include "platform/test_process.h"
#endif

namespace tarvik::cli {
namespace {

namespace fs = std::filesystem;

using platform::utf8;

// The UTF-8 byte order mark and the CR LF line ends are part of the value on purpose: the tests
// compare the written module files with it byte for byte, so neither may be dropped or translated.
constexpr char kSource[] = "\xEF\xBB\xBFПроцедура Открыть() Экспорт\r\nКонецПроцедуры\r\n";

// googletest builds a new fixture for each test, so every test starts with its own scratch folder
// holding demo.cf and an empty "out".
class TarvikCommand : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_ / "out");
    cfpack::Configuration configuration;
    configuration.metadataId = cfpack::makeId(1);
    // The second module has no source. It still counts among the common modules, and with
    // --modules it gives the warning instead of a file.
    configuration.modules = {{cfpack::makeId(2), u"Общий", std::string(kSource)},
                             {cfpack::makeId(5), u"Без текста"}};
    // One interface makes one call, the other none. Both are counted, but only the first gets a
    // file, hence 2 interfaces, 1 call and 1 file in the expected summary.
    configuration.interfaces = {{cfpack::makeId(3), u"Главный", {{0, u"Открыть"}}},
                                {cfpack::makeId(4), u"Тихий", {}}};
    cfpack::CfWriter writer;
    cfpack::addConfiguration(writer, configuration);
    // The stream is a temporary, destroyed at the end of this statement, so the container is
    // flushed and closed before a test reads it.
    std::ofstream(folder_ / "demo.cf", std::ios::binary) << writer.build().bytes;
  }

  // Goes through UTF-16 because runTarvik takes UTF-8, while the narrow form of a path on Windows
  // is in the ANSI code page.
  std::string path(const char* name) const { return utf8((folder_ / name).u16string()); }
  /// The path as a JSON string writes it.
  std::string quoted(const char* name) const {
    // Only backslashes are escaped, which is enough for Windows separators: C:\t\demo.cf becomes
    // "C:\\t\\demo.cf". A path with a quote or a control character would need more.
    std::string out = "\"";
    for (char c : path(name))
      out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
  }

  // Must stay declared before folder_: members are initialised in declaration order, and folder_
  // is taken from scratch_.path().
  platform::ScratchFolder scratch_;
  const fs::path& folder_ = scratch_.path();
};

TEST_F(TarvikCommand, OutcomesAndTheirTexts) {
  // The system's own message is looked up rather than spelled out, as its wording differs between
  // platforms.
  const std::string missing = utf8(platform::errorDescription(ENOENT));
  const std::string summary =
      "Выгрузка завершена!\n\nВ конфигурации обнаружено:\n  Общих модулей - 2.\n  Интерфейсов - "
      "2.\n  Вызовов процедур общих модулей из интерфейсов - 1.\n\nСоздано файлов: 1.\n";
  const std::string tryHelp = "\nTry 'tarvik --help'.\n";
  // The JSON is compared as one string, so the key order matters; jsonOutcome uses ordered_json,
  // which keeps insertion order, with the operands first.
  const std::string jsonOperands =
      "{\"container\":" + quoted("demo.cf") + ",\"folder\":" + quoted("out") + ",";
  // The cases run in order on one folder. Three of them convert demo.cf into the same "out" and
  // each expects one file created, so overwriting an existing file counts as creating it. Empty
  // operands and absent ones are separate cases because they get different texts.
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;
  } cases[] = {
      {{"", ""}, kUsageError, "", "tarvik: Не выбран cf файл!" + tryHelp},
      {{path("demo.cf"), ""}, kUsageError, "", "tarvik: Не указан каталог выгрузки!" + tryHelp},
      {{}, kUsageError, "", "tarvik: no container file given" + tryHelp},
      {{path("demo.cf")}, kUsageError, "", "tarvik: no output folder given" + tryHelp},
      {{"a.cf", "out", "x"}, kUsageError, "", "tarvik: unexpected operand 'x'" + tryHelp},
      {{"--bogus", "a.cf", "out"}, kUsageError, "", "tarvik: unknown option '--bogus'" + tryHelp},
      {{"--vers", "a.cf", "out"},
       kUsageError,
       "",
       "tarvik: unknown option '--vers'; did you mean '--version'?" + tryHelp},
      {{"-x"}, kUsageError, "", "tarvik: unknown option '-x'" + tryHelp},
      {{"--help=yes"}, kUsageError, "", "tarvik: option '--help' takes no value" + tryHelp},
      {{path("none.cf"), path("out")},
       kNotConverted,
       "",
       "Ошибка чтения cf файла\n" + path("none.cf") + ": Ошибка открытия файла. " + missing + "\n"},
      {{path("demo.cf"), path("none")},
       kNotConverted,
       "",
       "Ошибка записи результатов\n" + path("none") + ": " + missing + "\n"},
      {{path("demo.cf"), path("out")}, kConverted, summary, ""},
      {{"--", path("demo.cf"), path("out")}, kConverted, summary, ""},
      {{"--json", path("demo.cf"), path("out")},
       kConverted,
       jsonOperands + "\"ok\":true,\"error\":\"\",\"message\":\"\",\"commonModules\":2,"
                      "\"interfaces\":2,\"calls\":1,\"filesCreated\":1,\"moduleFilesCreated\":0,"
                      "\"files\":[\"Интерфейс.Главный.Модуль.txt\"],\"warnings\":[]}\n",
       ""},
      {{"--json", path("demo.cf"), path("none")},
       kNotConverted,
       "{\"container\":" + quoted("demo.cf") + ",\"folder\":" + quoted("none") +
           ",\"ok\":false,\"error\":\"Ошибка записи результатов\",\"message\":\"" + missing +
           "\",\"commonModules\":2,\"interfaces\":2,\"calls\":1,\"filesCreated\":0,"
           "\"moduleFilesCreated\":0,\"files\":[],\"warnings\":[]}\n",
       "Ошибка записи результатов\n" + path("none") + ": " + missing + "\n"},
      {{"--version"}, kConverted, "tarvik 1.0.0.5\n", ""},
      {{"-V"}, kConverted, "tarvik 1.0.0.5\n", ""},
  };
  for (const Case& c : cases) {
    std::string out, err;
    const int code = runTarvik(c.args, out, err);
    // The case without arguments has no args[0] to name in a failure message.
    const std::string shown = c.args.empty() ? "" : c.args[0];
    EXPECT_EQ(code, c.code) << shown;
    EXPECT_EQ(out, c.out) << shown;
    EXPECT_EQ(err, c.err) << shown;
  }
  EXPECT_TRUE(fs::exists(folder_ / "out" / fs::u8path("Интерфейс.Главный.Модуль.txt")));
}

// --modules also writes each common module's source; a module without one is a warning and the
// run still succeeds. Without the option nothing but the interface files is written.
TEST_F(TarvikCommand, ModulesWritesTheSources) {
  std::string out, err;
  ASSERT_EQ(runTarvik({path("demo.cf"), path("out")}, out, err), kConverted) << err;
  // The distance to the end iterator is the number of entries in the folder: the interface file
  // alone.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "out"), fs::directory_iterator()), 1);
  // runTarvik appends to its strings, so the first summary has to go. err is left as it is, and
  // the exact comparison below therefore also requires that the first run printed nothing there.
  out.clear();
  ASSERT_EQ(runTarvik({"--modules", path("demo.cf"), path("out")}, out, err), kConverted) << err;
  // If the word were missing, find would give npos and substr would throw, which also fails the
  // test.
  EXPECT_EQ(out.substr(out.find("Создано")), "Создано файлов: 1. Файлов общих модулей: 1.\n");
  const std::string id = utf8(cfpack::makeId(5));
  EXPECT_EQ(err, path("demo.cf") + ": warning: Не прочитан текст общего модуля Без текста (" + id +
                     "). Не найден блок " + id + ".0\n");
  std::ifstream file(folder_ / "out" / fs::u8path("ОбщийМодуль.Общий.Модуль.txt"),
                     std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(written, kSource);
}

// Containers in the layout of real ones: nested containers whose header counts 0 or 1 give their
// sources; a module text past the bound is a warning that says so, and the others are written.
TEST_F(TarvikCommand, ModulesOfRealContainers) {
  cfpack::Configuration configuration;
  configuration.metadataId = cfpack::makeId(1);
  // Here both modules have a source, so the runs with either header count must write two module
  // files and warn of nothing.
  configuration.modules = {{cfpack::makeId(2), u"Общий", std::string(kSource)},
                           {cfpack::makeId(5), u"Большой", std::string(kSource)}};
  configuration.interfaces = {{cfpack::makeId(3), u"Главный", {{0, u"Открыть"}}}};
  const fs::path written = folder_ / "out" / fs::u8path("ОбщийМодуль.Общий.Модуль.txt");
  // With --modules, convert picks EntryCount::kFromTable, so neither header count may change the
  // outcome.
  for (const uint32_t count : {0u, 1u}) {
    std::ofstream(folder_ / "real.cf", std::ios::binary)
        << fixture::realConfiguration(configuration, count);
    std::string out, err;
    EXPECT_EQ(runTarvik({"--modules", path("real.cf"), path("out")}, out, err), kConverted);
    EXPECT_EQ(out.substr(out.find("Создано")), "Создано файлов: 1. Файлов общих модулей: 2.\n");
    EXPECT_EQ(err, "") << count;
    {
      // The inner block closes the file before it is removed; Windows refuses to delete a file
      // that is open this way.
      std::ifstream file(written, std::ios::binary);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(file)), {}), kSource) << count;
    }
    // Without this the next turn, and the existence check at the end, could pass on a file left by
    // an earlier run.
    fs::remove(written);
  }

  std::vector<fixture::StoredEntry> entries = fixture::configurationEntries(configuration, 1);
  for (fixture::StoredEntry& entry : entries) {
    // A module's source is the entry named by its id with ".0" after it. Its data becomes a run of
    // spaces one longer than kModuleEntryLimit, the shortest that has to be refused.
    if (entry.name == configuration.modules[1].id + u".0")
      entry.data = fixture::deflatedRun(' ', uint64_t{kModuleEntryLimit} + 1);
  }
  std::ofstream(folder_ / "bomb.cf", std::ios::binary)
      << fixture::realContainer(entries, static_cast<uint32_t>(entries.size()));
  std::string out, err;
  EXPECT_EQ(runTarvik({"--modules", path("bomb.cf"), path("out")}, out, err), kConverted);
  EXPECT_EQ(out.substr(out.find("Создано")), "Создано файлов: 1. Файлов общих модулей: 1.\n");
  EXPECT_EQ(err, path("bomb.cf") + ": warning: Не прочитан текст общего модуля Большой (" +
                     utf8(cfpack::makeId(5)) + "). module text over 256 MiB\n");
  // The loop removed this file, so its presence shows that the last run wrote it despite the
  // refused module.
  EXPECT_TRUE(fs::exists(written));
}

// The spellings are listed by hand, so a new entry in kOptions needs one here too. An option
// without a short form is indented by six columns, the width of "  -h, ", which keeps the long
// names aligned.
TEST_F(TarvikCommand, HelpListsEveryOption) {
  for (const char* help : {"--help", "-h"}) {
    std::string out, err;
    EXPECT_EQ(runTarvik({help}, out, err), kConverted);
    EXPECT_EQ(err, "");
    EXPECT_EQ(out.rfind("Usage: tarvik [OPTION...] FILE.cf OUTDIR\n", 0), 0u) << out;
    for (const char* option :
         {"  -h, --help ", "  -V, --version ", "      --modules ", "      --json "})
      EXPECT_NE(out.find(option), std::string::npos) << option;
  }
}

#if defined(__linux__)
// The counts that did not reach standard output make the run a failure, with the runtime's reason.
TEST_F(TarvikCommand, FailedWritesOfTheCountsFail) {
  // The program itself is run, because runTarvik only fills strings; the write to standard output
  // and the check of its result are in main.
  const std::vector<std::string> arguments = {(folder_ / "demo.cf").string(),
                                              (folder_ / "out").string()};
  // /dev/full refuses every write for lack of space; a null output stands for a closed standard
  // output.
  const struct {
    const char* output;
    std::string err;
  } cases[] = {
      {"/dev/full", "tarvik: write error: No space left on device\n"},
      {nullptr, "tarvik: write error: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    // The conversion succeeds here, and main replaces its code with kNotConverted once closing the
    // stream reports the error.
    const platform::ProgramRun run = platform::runProgram(TARVIK_PROGRAM, arguments, c.output);
    EXPECT_EQ(run.status, kNotConverted) << (c.output ? c.output : "closed");
    EXPECT_EQ(run.err, c.err);
  }
  // The same arguments with a working output succeed, so the failures above come from the stream
  // alone.
  EXPECT_EQ(platform::runProgram(TARVIK_PROGRAM, arguments, "/dev/null").status, kConverted);
}

// On this system a path is bytes: an output folder whose name is not UTF-8 is the one written.
TEST_F(TarvikCommand, OutputFolderThatIsNotUtf8) {
  // In UTF-8 the byte E9 opens a three-byte sequence, so at the end of a name it is invalid. The
  // path is kept as raw bytes here, since path() would convert it.
  const std::string folder = (folder_ / "o").string() + "\xE9";
  fs::create_directory(folder);
  const platform::ProgramRun run =
      platform::runProgram(TARVIK_PROGRAM, {(folder_ / "demo.cf").string(), folder}, "/dev/null");
  EXPECT_EQ(run.status, kConverted) << run.err;
  EXPECT_TRUE(fs::exists(fs::path(folder) / fs::u8path("Интерфейс.Главный.Модуль.txt")));
}
#endif

}  // namespace
}  // namespace tarvik::cli
