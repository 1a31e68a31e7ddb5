// The tarvik command end to end on a generated container: arguments, outcomes and their texts.
#include "cli/tarvik/tarvik_command.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/file.h"
#include "tools/configuration.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using platform::Text;

std::string utf8(platform::TextView text) { return platform::utf16ToUtf8(text); }

class TarvikCommand : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("tarvik_command_test_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_ / "out");
    cfpack::Configuration configuration;
    configuration.metadataId = cfpack::makeId(1);
    configuration.modules = {{cfpack::makeId(2), u"Общий"}};
    configuration.interfaces = {{cfpack::makeId(3), u"Главный", {{0, u"Открыть"}}},
                                {cfpack::makeId(4), u"Тихий", {}}};
    cfpack::CfWriter writer;
    cfpack::addConfiguration(writer, configuration);
    std::ofstream(folder_ / "demo.cf", std::ios::binary) << writer.build().bytes;
  }
  void TearDown() override { fs::remove_all(folder_); }

  Text path(const char* name) const { return (folder_ / name).u16string(); }

  fs::path folder_;
};

TEST_F(TarvikCommand, OutcomesAndTheirTexts) {
  const std::string missing = utf8(platform::errorDescription(ENOENT));
  const std::string summary =
      "Выгрузка завершена!\n\nВ конфигурации обнаружено:\n  Общих модулей - 1.\n  Интерфейсов - "
      "2.\n  Вызовов процедур общих модулей из интерфейсов - 1.\n\nСоздано файлов: 1.\n";
  struct Case {
    std::vector<Text> arguments;
    int code;
    std::string out;
    std::string err;
  } cases[] = {
      {{u"", u""}, kExitUsage, "", "Не выбран cf файл!\n"},
      {{path("demo.cf"), u""}, kExitUsage, "", "Не указан каталог выгрузки!\n"},
      {{path("none.cf"), path("out")},
       kExitFailure,
       "",
       "Ошибка чтения cf файла\nОшибка открытия файла. " + missing + "\n"},
      {{path("demo.cf"), path("none")},
       kExitFailure,
       "",
       "Ошибка записи результатов\n" + missing + "\n"},
      {{path("demo.cf"), path("out")}, kExitSuccess, summary, ""},
      {{u"--version"}, kExitSuccess, "tarvik 1.0.0.5\n", ""},
  };
  for (const Case& c : cases) {
    std::string out, err;
    const int code = runTarvik(c.arguments, out, err);
    const std::string shown = c.arguments.empty() ? "" : utf8(c.arguments[0]);
    EXPECT_EQ(code, c.code) << shown;
    EXPECT_EQ(out, c.out) << shown;
    EXPECT_EQ(err, c.err) << shown;
  }
  EXPECT_TRUE(fs::exists(folder_ / "out" / fs::u8path("Интерфейс.Главный.Модуль.txt")));
}

TEST_F(TarvikCommand, WrongArgumentsPrintTheUsage) {
  const std::vector<std::vector<Text>> cases = {
      {}, {path("demo.cf")}, {path("demo.cf"), path("out"), u"x"}, {u"--bogus", path("out")}};
  for (const std::vector<Text>& arguments : cases) {
    std::string out, err;
    EXPECT_EQ(runTarvik(arguments, out, err), kExitUsage) << arguments.size();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.rfind("Usage: tarvik FILE.cf OUTDIR\n", 0), 0u) << err;
  }
  std::string out, err;
  EXPECT_EQ(runTarvik({u"--help"}, out, err), kExitSuccess);
  EXPECT_EQ(out.rfind("Usage: tarvik FILE.cf OUTDIR\n", 0), 0u);
}

}  // namespace
}  // namespace tarvik
