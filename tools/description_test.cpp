// Configuration descriptions and the cfpack command that builds containers from them.
#include "tools/description.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "reader/cf_reader.h"
#include "tools/cfpack_command.h"

namespace cfpack {
namespace {

namespace fs = std::filesystem;

// Tests the description parser directly, and the command by running it in a temporary folder and
// reading the result back with CfReader. This sample mixes a byte-order mark, LF and CR LF
// endings, and space and tab indentation, which the parser must accept alike. The fixture writes
// it to demo.txt, and its six entries (root, metadata, two module infos, the interface's info and
// calls) are the basis of the sizes expected below.
constexpr char kDescription[] =
    "\xEF\xBB\xBF# two modules, one interface\n"
    "metadata 00000000-0000-0000-0000-000000000001\n"
    "module 00000000-0000-0000-0000-00000000000a Общий\n"
    "module 00000000-0000-0000-0000-00000000000b Печать\n"
    "interface 00000000-0000-0000-0000-000000000014 Главная форма\n"
    "  Печать.Напечатать\r\n"
    "\tОбщий.Открыть\n";

TEST(Description, Parses) {
  Configuration configuration;
  std::string error;
  ASSERT_TRUE(parseDescription(kDescription, configuration, error)) << error;
  EXPECT_EQ(configuration.metadataId, u"00000000-0000-0000-0000-000000000001");
  ASSERT_EQ(configuration.modules.size(), 2u);
  EXPECT_EQ(configuration.modules[1].name, u"Печать");
  ASSERT_EQ(configuration.interfaces.size(), 1u);
  EXPECT_EQ(configuration.interfaces[0].name, u"Главная форма");
  ASSERT_EQ(configuration.interfaces[0].calls.size(), 2u);
  // The first call names the module declared second, so position 1 shows that calls are resolved
  // by name and not by order.
  EXPECT_EQ(configuration.interfaces[0].calls[0].module, 1u);
  EXPECT_EQ(configuration.interfaces[0].calls[1].procedure, u"Открыть");
}

TEST(Description, ModuleSourceLines) {
  Configuration configuration;
  std::string error;
  ASSERT_TRUE(
      parseDescription("module m Цены\n  | Процедура П()\r\n  |  отступ \n  |\n"
                       "\t|КонецПроцедуры\nmodule n Пустой\n",
                       configuration, error))
      << error;
  // Covers the line rules together: a CR in the input is not doubled, one space after "|" is
  // dropped while further and trailing ones stay, a bare "|" gives an empty line, and text
  // directly after "|" is accepted.
  EXPECT_EQ(configuration.modules[0].source,
            "\xEF\xBB\xBFПроцедура П()\r\n отступ \r\n\r\nКонецПроцедуры\r\n");
  EXPECT_EQ(configuration.modules[1].source, std::nullopt);
}

TEST(Description, Errors) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"  М.П\n", "line 1: a call \"MODULE.PROCEDURE\" belongs under an interface"},
      {"interface i И\n  Нет.П\n", "line 2: no module \"Нет\" declared before"},
      {"\nmodule id\n",
       "line 2: expected \"metadata ID\", \"module ID NAME\" or \"interface ID NAME\""},
      {"module m М\ninterface i И\n  | текст\n",
       "line 3: a source line \"| TEXT\" belongs under a module"},
      {"  | текст\n", "line 1: a source line \"| TEXT\" belongs under a module"},
  };
  for (const auto& c : cases) {
    Configuration configuration;
    std::string error;
    EXPECT_FALSE(parseDescription(c.text, configuration, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

class Cfpack : public testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps parallel or repeated runs from sharing a folder, which TearDown
    // deletes with its contents.
    folder_ = fs::temp_directory_path() / ("cfpack_test_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_ / "entries");
    std::ofstream(folder_ / "demo.txt", std::ios::binary) << kDescription;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const char* name) const { return (folder_ / name).u8string(); }

  // Packs with `options` and returns the reader's outcome on the result.
  std::string packAndRead(std::vector<std::string> arguments) {
    std::string out, err;
    arguments.push_back(path("demo.cf"));
    if (runCfpack(arguments, out, err) != kBuilt)
      return "cfpack failed: " + err;
    tarvik::CfReader reader;
    if (!reader.read(fs::u8path(path("demo.cf")).u16string()))
      return platform::utf16ToUtf8(reader.errorText());
    return "calls " + std::to_string(reader.callCount());
  }

  fs::path folder_;
};

TEST_F(Cfpack, BuildsAndDamagesOnRequest) {
  const std::string description = path("demo.txt");
  EXPECT_EQ(packAndRead({description}), "calls 2");
  // The table of 6 * 12 = 72 bytes takes 15 pages of 5, so records cross page borders and the
  // reader must join the chain before decoding them.
  EXPECT_EQ(packAndRead({"--page-size", "3", "--table-page-size", "5", description}), "calls 2");
  // The table really holds 72 bytes, while a count of 3 calls for 3 * 12 = 36.
  EXPECT_EQ(packAndRead({"--entry-count", "3", description}),
            "Ошибка чтения блока метаданных. В первом элементе блока метаданных размер данных ( "
            "72) не соответствует числу блоков (3)*12 в заголовке файла");
  // One byte short of the 16-byte file header plus the 31-byte header of the table's first page.
  EXPECT_EQ(packAndRead({"--truncate", "46", description}), "Размер файла меньше допустимого");
  const std::string cut = packAndRead({"--cut-entry", "root", description});
  // Checks the beginning only; the address that follows is left open.
  EXPECT_EQ(cut.rfind("Ошибка при разархивировании блока root по адресу ", 0), 0u) << cut;
}

// Pages so large that the addresses would pass 2^31 (or 2^32) are refused before any byte is
// written, instead of wrapping the addresses or running out of memory.
TEST_F(Cfpack, RefusesLayoutsBeyondTheAddressRange) {
  const std::string description = path("demo.txt");
  const struct {
    const char* option;
    const char* size;
    const char* needed;
  } cases[] = {
      {"--page-size", "600000000", "7200000491"},
      {"--page-size", "4000000000", "48000000491"},
      {"--table-page-size", "2147483601", "2147484851"},
  };
  for (const auto& c : cases) {
    std::string out, err;
    EXPECT_EQ(runCfpack({c.option, c.size, description, path("big.cf")}, out, err), kNotBuilt)
        << c.size;
    EXPECT_EQ(err, "cfpack: " + path("big.cf") + ": the layout needs " + c.needed +
                       " bytes, more than the 2147483647 a container can address\n");
    EXPECT_FALSE(fs::exists(folder_ / "big.cf")) << c.size;
  }
}

TEST_F(Cfpack, FolderOfEntries) {
  // The root text names "meta", which is the other file's name, so the reader can get from one
  // entry to the other; "{}" there holds no list of interfaces, hence the expected error.
  std::ofstream(folder_ / "entries" / "root", std::ios::binary) << "{2,meta,}";
  std::ofstream(folder_ / "entries" / "meta", std::ios::binary) << "{}";
  EXPECT_EQ(packAndRead({"--entries", path("entries")}),
            "Не найден список идентификаторов интерфейсов");
}

TEST_F(Cfpack, WrongArguments) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {}, {"a"}, {"--page-size", "x", "a", "b"}, {"--x", "a", "b"}}) {
    std::string out, err;
    EXPECT_EQ(runCfpack(arguments, out, err), kUsageError) << arguments.size();
    EXPECT_EQ(err.rfind("Usage: cfpack", 0), 0u);
  }
}

}  // namespace
}  // namespace cfpack
