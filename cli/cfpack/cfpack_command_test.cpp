// The cfpack command: containers built from a description or a folder of entries, damaged on
// request, and the arguments it refuses.
#include "cli/cfpack/cfpack_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scratch_folder.h"
#include "reader/cf_file.h"
#include "reader/cf_format.h"
#include "reader/cf_reader.h"
#include "reader/configuration_modules.h"
#include "reader/container.h"

namespace cfpack {
namespace {

namespace fs = std::filesystem;

// Runs the command through runCfpack on files in a scratch folder and judges most containers by
// what the project's own reader makes of them: a number of calls, or the reader's error text. The
// sample description deliberately mixes a byte order mark, a comment, both kinds of line end and
// both space and tab indents, so every test that packs it also covers those forms. The layout and
// argument tests look at the exit code and the exact error text instead.
constexpr char kDescription[] =
    "\xEF\xBB\xBF# two modules, one interface\n"
    "metadata 00000000-0000-0000-0000-000000000001\n"
    "module 00000000-0000-0000-0000-00000000000a Общий\n"
    "module 00000000-0000-0000-0000-00000000000b Печать\n"
    "interface 00000000-0000-0000-0000-000000000014 Главная форма\n"
    "  Печать.Напечатать\r\n"
    "\tОбщий.Открыть\n";

// Gives each test a scratch folder of its own with the sample description and an empty folder for
// entries.
class Cfpack : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_ / "entries");
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before the command reads it.
    std::ofstream(folder_ / "demo.txt", std::ios::binary) << kDescription;
  }

  std::string path(const char* name) const { return (folder_ / name).u8string(); }

  // Packs with `options` and returns the reader's outcome on the result.
  std::string packAndRead(std::vector<std::string> arguments) {
    // The output path goes last, after the options and the input, so callers pass only what
    // differs between cases.
    std::string out, err;
    arguments.push_back(path("demo.cf"));
    // Every outcome comes back as one string, which lets a test compare success, a packing failure
    // and a reading failure in the same way.
    if (runCfpack(arguments, out, err) != kBuilt)
      return "cfpack failed: " + err;
    tarvik::CfReader reader;
    if (!reader.read(fs::u8path(path("demo.cf")).u16string()))
      return platform::utf16ToUtf8(reader.errorText());
    return "calls " + std::to_string(reader.callCount());
  }

  // Must stay above `folder_`: members are initialised in order of declaration, and the reference
  // below is bound to this object's path.
  platform::ScratchFolder scratch_;
  const fs::path& folder_ = scratch_.path();
};

TEST_F(Cfpack, BuildsAndDamagesOnRequest) {
  const std::string description = path("demo.txt");
  // The two calls are the two lines under the sample's interface.
  EXPECT_EQ(packAndRead({description}), "calls 2");
  // Pages of 3 and 5 bytes spread the blocks over many pages; the reader must still find the same
  // two calls.
  EXPECT_EQ(packAndRead({"--page-size", "3", "--table-page-size", "5", description}), "calls 2");
  // The false count of 3 stands for 3 * 12 = 36 bytes of table, while the table really holds 72,
  // that is six entries.
  EXPECT_EQ(packAndRead({"--entry-count", "3", description}),
            "Ошибка чтения блока метаданных. В первом элементе блока метаданных размер данных ( "
            "72) не соответствует числу блоков (3)*12 в заголовке файла");
  EXPECT_EQ(packAndRead({"--truncate", "46", description}), "Размер файла меньше допустимого");
  const std::string cut = packAndRead({"--cut-entry", "root", description});
  // Compares the start of the message only, leaving the address after it open; on a mismatch the
  // whole text is printed.
  EXPECT_EQ(cut.rfind("Ошибка при разархивировании блока root по адресу ", 0), 0u) << cut;
}

// The nested containers of modules carry the entry count the description asks for, as real
// ones carry 0 or 1, and their sources are read whatever it is.
TEST_F(Cfpack, ModuleEntryCountOfTheNestedContainers) {
  for (const uint32_t count : {0u, 1u, 2u}) {
    std::ofstream(folder_ / "sources.txt", std::ios::binary)
        << "module-entry-count " << count
        << "\nmodule 00000000-0000-0000-0000-00000000000a Общий\n  | Процедура П()\n";
    std::string out, err;
    ASSERT_EQ(runCfpack({path("sources.txt"), path("demo.cf")}, out, err), kBuilt) << err;
    const platform::Text cfPath = fs::u8path(path("demo.cf")).u16string();
    tarvik::CfFile file;
    ASSERT_TRUE(file.open(cfPath));
    tarvik::Container container;
    tarvik::InflateBuffer nested;
    platform::ErrorText error;
    ASSERT_TRUE(container.open(file, tarvik::EntryCount::kFromHeader, error));
    // The entry ending in ".0" holds the module's nested container, so its inflated bytes begin
    // with a header of their own.
    ASSERT_TRUE(container.inflateEntry(u"00000000-0000-0000-0000-00000000000a.0", nested, error));
    // Reads the count straight from the nested header, so the check does not depend on how the
    // reader treats it.
    EXPECT_EQ(tarvik::readWord(reinterpret_cast<const uint8_t*>(nested.text().data()) +
                               tarvik::kEntryCountOffset),
              count);

    tarvik::ConfigurationModules modules;
    ASSERT_TRUE(tarvik::readConfigurationModules(cfPath, modules, error));
    ASSERT_EQ(modules.commonModules.size(), 1u) << count;
    // The stored source has a byte order mark and a CR LF line end, though the description's line
    // has neither: the packing adds them.
    EXPECT_EQ(modules.commonModules[0].bytes, "\xEF\xBB\xBFПроцедура П()\r\n");
  }
}

// Pages so large that the addresses would pass 2^31 (or 2^32) are refused before any byte is
// written, instead of wrapping the addresses or running out of memory.
TEST_F(Cfpack, RefusesLayoutsBeyondTheAddressRange) {
  const std::string description = path("demo.txt");
  const struct {
    const char* option;
    const char* size;
    // The sizes needed follow from the pages: 12 * 600000000 + 491 = 7200000491 and 12 *
    // 4000000000 + 491 = 48000000491. In the last case the table page alone is 46 bytes under the
    // limit, and the other 1250 bytes carry it over.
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
    // Refusal must come before the output is opened, so not even an empty file may be left.
    EXPECT_FALSE(fs::exists(folder_ / "big.cf")) << c.size;
  }
}

TEST_F(Cfpack, FolderOfEntries) {
  std::ofstream(folder_ / "entries" / "root", std::ios::binary) << "{2,meta,}";
  std::ofstream(folder_ / "entries" / "meta", std::ios::binary) << "{}";
  // The text is the reader's complaint about the contents, not a cfpack failure: the folder was
  // packed, and reading got as far as looking for the interface list.
  EXPECT_EQ(packAndRead({"--entries", path("entries")}),
            "Не найден список идентификаторов интерфейсов");
}

TEST_F(Cfpack, WrongArguments) {
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;
  };
  // Covers both ways of giving a value, as a separate argument and after "=". The number
  // 4294967296 is one past the largest allowed and has ten digits, so it is the range check and
  // not the length check that refuses it.
  const Case cases[] = {
      {{}, "no input given"},
      {{"a"}, "no output file given"},
      {{"a", "b", "c"}, "unexpected operand 'c'"},
      {{"--page-size", "x", "a", "b"}, "--page-size takes a number from 0 to 4294967295, not 'x'"},
      {{"--truncate=4294967296", "a", "b"},
       "--truncate takes a number from 0 to 4294967295, not '4294967296'"},
      {{"--x", "a", "b"}, "unknown option '--x'"},
      {{"--cut-entry"}, "option '--cut-entry' needs a value"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(runCfpack(c.arguments, out, err), kUsageError) << c.reason;
    // The whole text is compared, so each refusal gives one reason and the hint, and nothing goes
    // to `out`.
    EXPECT_EQ(err, "cfpack: " + c.reason + "\nTry 'cfpack --help'.\n");
    EXPECT_EQ(out, "");
  }
}

}  // namespace
}  // namespace cfpack
