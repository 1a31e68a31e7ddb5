// Hostile containers read and written end to end: page chains that loop or run backwards, sizes
// and addresses near 2^31, the largest tables and entry texts, extreme names and interface names
// that try to leave the output folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "platform/file.h"
#include "platform/text.h"
#include "reader/byte_source.h"
#include "reader/cf_reader.h"
#include "tools/cf_writer.h"
#include "tools/configuration.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using platform::Text;
using platform::utf16ToUtf8;

// Entries of smallConfiguration(), in the order addConfiguration adds them.
enum Entry { kRoot, kMetadata, kModuleInfo, kInterfaceInfo, kInterfaceCalls };

cfpack::Configuration smallConfiguration() {
  cfpack::Configuration configuration;
  configuration.metadataId = cfpack::makeId(1);
  configuration.modules = {{cfpack::makeId(10), u"ОбщегоНазначения"}};
  configuration.interfaces = {{cfpack::makeId(20), u"Основной", {{0, u"Сообщить"}}}};
  return configuration;
}

std::string readMessage(std::string_view bytes, uint64_t claimedSize = 0) {
  MemorySource source(bytes, claimedSize != 0 ? claimedSize : bytes.size());
  CfReader reader;
  if (reader.read(source))
    return "read succeeded";
  return utf16ToUtf8(reader.errorText());
}

std::string hex8(uint32_t value) {
  char field[9];
  std::snprintf(field, sizeof field, "%08x", value);
  return field;
}

uint32_t nextPageOf(const std::string& bytes, uint32_t page) {
  return static_cast<uint32_t>(std::stoul(bytes.substr(page + 20, 8), nullptr, 16));
}

void setNextPage(std::string& bytes, uint32_t page, uint32_t next) {
  bytes.replace(page + 20, 8, hex8(next));
}

void setDataSize(std::string& bytes, uint32_t page, uint32_t size) {
  bytes.replace(page + 2, 8, hex8(size));
}

void setWord(std::string& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

constexpr uint32_t kTable = 16;

/// The small configuration with every block spread over pages of a few bytes.
cfpack::CfImage pagedImage() {
  cfpack::CfWriter writer;
  writer.tableLayout.pageSize = 12;
  writer.defaultLayout.pageSize = 8;
  cfpack::addConfiguration(writer, smallConfiguration());
  return writer.build();
}

TEST(HostileContainer, PageChainsThatLoopOrRunBackwards) {
  const cfpack::CfImage image = pagedImage();
  const uint32_t tableSecond = nextPageOf(image.bytes, kTable);
  const uint32_t rootData = image.entries[kRoot].dataAddress;
  const uint32_t rootSecond = nextPageOf(image.bytes, rootData);
  const uint32_t rootThird = nextPageOf(image.bytes, rootSecond);
  const uint32_t header = image.entries[kMetadata].headerAddress;
  const std::string at = " по адресу ";
  const struct {
    const char* what;
    uint32_t page;
    uint32_t next;
    std::string message;
  } cases[] = {
      {"table page points at itself", kTable, kTable,
       "Ошибка чтения блока метаданных. Ошибка чтения первого элемента блока № 12"},
      {"table page points back to the file header", tableSecond, 0,
       "Ошибка чтения блока метаданных. Ошибка чтения элемента блока № 12" + at +
           std::to_string(tableSecond)},
      {"table page points back to the first page", tableSecond, kTable,
       "Ошибка чтения блока метаданных. Ошибка чтения элемента блока № 12" + at +
           std::to_string(tableSecond)},
      {"data page points back to the start of its chain", rootThird, rootData,
       "Ошибка при чтении блока root. Ошибка чтения элемента блока № 12" + at +
           std::to_string(rootThird)},
      {"data page points at itself", rootSecond, rootSecond,
       "Ошибка при чтении блока root. Ошибка чтения элемента блока № 12" + at +
           std::to_string(rootSecond)},
      {"header page points back", header, kTable,
       "Ошибка при чтении блока  с именем" + at + std::to_string(header) +
           ". Ошибка чтения первого элемента блока № 12"},
      {"chain runs past the end of the file", rootSecond, 0x7ffffffe,
       "Ошибка при чтении блока root. Ошибка чтения элемента блока № 13" + at +
           std::to_string(rootSecond)},
  };
  for (const auto& c : cases) {
    std::string bytes = image.bytes;
    setNextPage(bytes, c.page, c.next);
    EXPECT_EQ(readMessage(bytes), c.message) << c.what;
  }
}

TEST(HostileContainer, SizesAndAddressesNearTwoToThe31) {
  const cfpack::CfImage image = pagedImage();
  const uint32_t rootData = image.entries[kRoot].dataAddress;
  const std::string table = "Ошибка чтения блока метаданных. ";
  const std::string mismatch =
      "В первом элементе блока метаданных размер данных ( 60) не соответствует числу блоков ";
  const struct {
    const char* what;
    size_t offset;  ///< where the word goes, or 0 for a page field
    uint32_t value;
    std::string message;
  } words[] = {
      {"entry count 2^31 - 1", 8, 0x7fffffff,
       table + mismatch + "(2147483647)*12 в заголовке файла"},
      {"entry count 2^32 - 1", 8, 0xffffffff, table + mismatch + "(-1)*12 в заголовке файла"},
      {"entry count whose product wraps to the table size", 8, 0x40000005,
       table + mismatch + "(1073741829)*12 в заголовке файла"},
      {"header address 2^32 - 16", kTable + 31, 0xfffffff0,
       "Ошибка при чтении блока  с именем по адресу -16. Ошибка чтения первого элемента блока № 1"},
      {"header address 2^31", kTable + 31, 0x80000000,
       "Ошибка при чтении блока  с именем по адресу -2147483648. Ошибка чтения первого элемента "
       "блока № 1"},
  };
  for (const auto& c : words) {
    std::string bytes = image.bytes;
    setWord(bytes, c.offset, c.value);
    EXPECT_EQ(readMessage(bytes), c.message) << c.what;
  }

  const struct {
    const char* what;
    uint32_t page;
    uint32_t dataSize;
    std::string message;
  } sizes[] = {
      {"table of 2^32 - 1 bytes", kTable, 0xffffffff,
       table + "Ошибка чтения первого элемента блока № 11"},
      {"root of 2^31 - 1 bytes", rootData, 0x7fffffff,
       "Ошибка при чтении блока root. Ошибка чтения первого элемента блока № 11"},
      {"root of 2^32 - 32 bytes", rootData, 0xffffffe0,
       "Ошибка при чтении блока root. Ошибка чтения первого элемента блока № 11"},
  };
  for (const auto& c : sizes) {
    std::string bytes = image.bytes;
    setDataSize(bytes, c.page, c.dataSize);
    EXPECT_EQ(readMessage(bytes), c.message) << c.what;
  }

  // A file that claims 2 GiB but ends early: the pages beyond its bytes are never taken as read.
  std::string bytes = image.bytes;
  setDataSize(bytes, rootData, 1 << 24);
  setNextPage(bytes, rootData, 0x7fffffff);
  bytes.replace(rootData + 11, 8, hex8(1 << 24));
  EXPECT_EQ(readMessage(bytes, 0x7fffffff),
            "Ошибка при чтении блока root. Ошибка чтения файла по адресу " +
                std::to_string(rootData + 31) + ": прочитано " +
                std::to_string(bytes.size() - rootData - 31) + " байт из 16777216");
}

/// A container of `count` entries: the small configuration after `count - 5` empty ones, so
/// that every lookup goes through the whole directory.
std::string containerOfEntries(uint32_t count) {
  cfpack::CfWriter writer;
  for (uint32_t i = 0; i + 5 < count; ++i)
    writer.addStoredEntry(u"пусто" + platform::widen(std::to_string(i)), "");
  cfpack::addConfiguration(writer, smallConfiguration());
  return writer.build().bytes;
}

TEST(HostileContainer, TablesOfTheLargestEntryCount) {
  const std::string largest = containerOfEntries(87381);
  MemorySource source(largest);
  CfReader reader;
  ASSERT_TRUE(reader.read(source)) << utf16ToUtf8(reader.errorText());
  EXPECT_EQ(reader.moduleCount(), 1u);
  ASSERT_EQ(reader.interfaceCalls().size(), 1u);
  EXPECT_EQ(reader.interfaceCalls()[0].callText, u"ОбщегоНазначения.Сообщить");

  EXPECT_EQ(readMessage(containerOfEntries(87382)),
            "Ошибка чтения блока метаданных. Размер блока метаданных 1048584 больше допустимого "
            "1048576");
}

constexpr size_t kLargestText = 4194304;

/// `text` padded with spaces (after its first line) to `size` bytes.
std::string paddedTo(std::string text, size_t size) {
  text.resize(size, ' ');
  return text;
}

TEST(HostileContainer, EntryTextsAtTheInflationCeiling) {
  const cfpack::Configuration configuration = smallConfiguration();
  const std::string metadataId = utf16ToUtf8(configuration.metadataId);
  const std::string interfaceId = utf16ToUtf8(configuration.interfaces[0].id);
  const std::string moduleId = utf16ToUtf8(configuration.modules[0].id);
  // A calls entry filled up with call lines, each naming the common module.
  std::string calls = "\xEF\xBB\xBF";
  const std::string callLine = "{\"Процедура\"," + moduleId + "},\r\n";
  while (calls.size() + callLine.size() <= kLargestText)
    calls += callLine;
  const size_t callLines = (calls.size() - 3) / callLine.size();
  const struct {
    const char* what;
    Entry entry;
    std::string text;
    std::string message;
  } cases[] = {
      {"root at the ceiling", kRoot, paddedTo(cfpack::rootText(configuration), kLargestText),
       "read succeeded"},
      {"root past the ceiling", kRoot, paddedTo(cfpack::rootText(configuration), kLargestText + 1),
       "Ошибка при разархивировании блока root по адресу "},
      {"metadata past the ceiling", kMetadata,
       paddedTo(cfpack::metadataText(configuration), kLargestText + 1),
       "Ошибка при чтении данных блока root " + metadataId},
      {"calls at the ceiling", kInterfaceCalls, paddedTo(calls, kLargestText), "read succeeded"},
      {"calls past the ceiling", kInterfaceCalls, paddedTo(calls, kLargestText + 1),
       "Ошибка при чтении вызовах в интерфейсе " + interfaceId + " (Основной)"},
  };
  for (const auto& c : cases) {
    cfpack::CfWriter writer;
    cfpack::addConfiguration(writer, configuration);
    writer.entries()[c.entry].dataBlock = cfpack::deflateRaw(c.text);
    const cfpack::CfImage image = writer.build();
    MemorySource source(image.bytes);
    CfReader reader;
    const bool read = reader.read(source);
    const std::string message = read ? "read succeeded" : utf16ToUtf8(reader.errorText());
    // The decompression message ends in the entry's address, which depends on the layout.
    EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.what;
    if (c.entry == kRoot && !read) {
      EXPECT_EQ(message, c.message + std::to_string(image.entries[kRoot].dataAddress));
    }
    if (read && c.entry == kInterfaceCalls) {
      EXPECT_EQ(reader.interfaceCalls().size(), callLines) << c.what;
    }
  }
}

TEST(HostileContainer, NamesOfTheLargestLengthAndBeyond) {
  const Text longest(128, u'Ж');
  cfpack::Configuration configuration = smallConfiguration();
  configuration.modules[0].id = longest;
  configuration.interfaces[0].id = Text(126, u'Щ');  // its calls entry has a 128-unit name
  configuration.interfaces[0].name = Text(128, u'Я');
  {
    cfpack::CfWriter writer;
    cfpack::addConfiguration(writer, configuration);
    const std::string bytes = writer.build().bytes;
    MemorySource source(bytes);
    CfReader reader;
    ASSERT_TRUE(reader.read(source)) << utf16ToUtf8(reader.errorText());
    EXPECT_EQ(reader.moduleRefs()[0].id, longest);
  }

  // An entry name one unit too long cannot be taken from its header block.
  configuration.modules[0].id = longest + u"Ж";
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, configuration);
  const cfpack::CfImage image = writer.build();
  EXPECT_EQ(readMessage(image.bytes), "Ошибка при получении имени блока по адресу " +
                                          std::to_string(image.entries[kModuleInfo].headerAddress));

  // An identifier far longer than any entry name: the message is cut at 255 units.
  cfpack::Configuration listed = smallConfiguration();
  const Text missing(300, u'Ф');
  listed.modules = {{missing, u"Лишний"}};
  cfpack::CfWriter listWriter;
  listWriter.addEntry(u"root", cfpack::rootText(listed));
  listWriter.addEntry(listed.metadataId, cfpack::metadataText(listed));
  const std::string bytes = listWriter.build().bytes;
  MemorySource source(bytes);
  CfReader reader;
  EXPECT_FALSE(reader.read(source));
  const Text message =
      u"Ошибка при чтении блока с информацией об общем модуле с идентификатором " + missing;
  EXPECT_EQ(reader.errorText(), message.substr(0, 255));
}

class HostileInterfaceNames : public testing::Test {
 protected:
  void SetUp() override {
    parent_ =
        fs::temp_directory_path() / ("hostile_names_" + std::to_string(std::random_device{}()));
    output_ = parent_ / "out";
    fs::create_directories(output_);
  }
  void TearDown() override { fs::remove_all(parent_); }

  /// Reads a container whose interfaces carry `names`, each with one call, and writes them.
  bool readAndWrite(const std::vector<Text>& names, CfReader& reader) {
    cfpack::Configuration configuration = smallConfiguration();
    configuration.interfaces.clear();
    for (size_t i = 0; i < names.size(); ++i)
      configuration.interfaces.push_back(
          {cfpack::makeId(100 + i), names[i], {{0, u"П" + platform::widen(std::to_string(i))}}});
    cfpack::CfWriter writer;
    cfpack::addConfiguration(writer, configuration);
    bytes_ = writer.build().bytes;
    source_ = std::make_unique<MemorySource>(bytes_);
    EXPECT_TRUE(reader.read(*source_)) << utf16ToUtf8(reader.errorText());
    return reader.writeInterfaceFiles(platform::utf8ToUtf16(output_.u8string()));
  }

  /// Every file below the parent folder, relative to it.
  std::set<std::string> filesWritten() const {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(parent_)) {
      if (entry.is_regular_file())
        files.insert(fs::relative(entry.path(), parent_).u8string());
    }
    return files;
  }

  std::string contents(const std::string& file) const {
    std::ifstream in(parent_ / fs::u8path(file), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path parent_, output_;
  std::string bytes_;
  std::unique_ptr<MemorySource> source_;
};

TEST_F(HostileInterfaceNames, StayInsideTheOutputFolder) {
  CfReader reader;
  ASSERT_TRUE(readAndWrite(
      {u"../../escape", u"..", u"a/b\\c", u"\x01\t\x1f\x7f", u"", u"Дубль", u"Дубль"}, reader))
      << utf16ToUtf8(reader.errorText());
  const std::string out =
      fs::path("out").u8string() + static_cast<char>(fs::path::preferred_separator);
  const std::set<std::string> expected = {
      out + "Интерфейс..._.._escape.Модуль.txt",
      out + "Интерфейс....Модуль.txt",
      out + "Интерфейс.a_b_c.Модуль.txt",
      out + "Интерфейс.____.Модуль.txt",
      out + "Интерфейс..Модуль.txt",
      out + "Интерфейс.Дубль.Модуль.txt",
  };
  EXPECT_EQ(filesWritten(), expected);
  EXPECT_EQ(reader.filesCreated(), 7u);
  // Interfaces of one name share one file, which ends with the calls of both.
  EXPECT_EQ(contents(out + "Интерфейс.Дубль.Модуль.txt"),
            "\xEF\xBB\xBFОбщегоНазначения.П5();\r\nОбщегоНазначения.П6();\r\n");
}

TEST_F(HostileInterfaceNames, NameTooLongForAFileFailsTheWrite) {
#ifdef _WIN32
  GTEST_SKIP() << "the emulator cuts long names short on the host's file system instead of "
                  "refusing them";
#else
  CfReader reader;
  EXPECT_FALSE(readAndWrite({u"Первый", Text(300, u'Д'), u"Третий"}, reader));
  EXPECT_EQ(reader.errorText(), platform::errorDescription(ENAMETOOLONG));
  const std::string out =
      fs::path("out").u8string() + static_cast<char>(fs::path::preferred_separator);
  EXPECT_EQ(filesWritten(), std::set<std::string>{out + "Интерфейс.Первый.Модуль.txt"});
#endif
}

}  // namespace
}  // namespace tarvik
