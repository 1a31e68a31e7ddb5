// Hostile containers read and written end to end: page chains that loop or run backwards, sizes
// and addresses near 2^31, the largest tables and entry texts, extreme names and interface names
// that try to leave the output folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>

#include "platform/file.h"
#include "platform/scratch_folder.h"
#include "platform/text.h"
#include "reader/byte_source.h"
#include "reader/cf_reader.h"
#include "reader/inflate_buffer.h"
#include "reader/output_writer.h"
#include "reader/test_reads.h"
#include "reader/user_texts.h"
#include "reader/writer/cf_writer.h"
#include "reader/writer/configuration.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include "bench/heap_counter.h"
#endif

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using platform::Text;
using platform::utf16ToUtf8;

// Entries of smallConfiguration(), in the order addConfiguration adds them.
enum Entry { kRoot, kMetadata, kModuleInfo, kInterfaceInfo, kInterfaceCalls };

// One module and one interface with one call, whose 0 picks the module by index. That makes five
// entries, and the module has no source and so no ".0" entry of its own. The tests depend on this
// shape: `Entry` indexes the image's entries, and the expected table size of 60 bytes is 5 * 12.
cfpack::Configuration smallConfiguration() {
  cfpack::Configuration configuration;
  configuration.metadataId = cfpack::makeId(1);
  configuration.modules = {{cfpack::makeId(10), u"ОбщегоНазначения"}};
  configuration.interfaces = {{cfpack::makeId(20), u"Основной", {{0, u"Сообщить"}}}};
  return configuration;
}

// Turns a read into one string, so that a damaged container which is accepted shows up as a plain
// mismatch with the expected error. `claimedSize` lets the source announce more bytes than it
// holds; 0 means the real size, so a claim of zero bytes cannot be made here.
std::string readMessage(std::string_view bytes, uint64_t claimedSize = 0) {
  MemorySource source(bytes, claimedSize != 0 ? claimedSize : bytes.size());
  CfReader reader;
  if (reader.read(source))
    return "read succeeded";
  return utf16ToUtf8(reader.errorText());
}

// Eight digits with leading zeros, the width of the number fields in a page header; the ninth char
// is for the terminating zero.
std::string hex8(uint32_t value) {
  char field[9];
  std::snprintf(field, sizeof field, "%08x", value);
  return field;
}

// A page header keeps its numbers as hexadecimal text: data size at +2, page size at +11, next
// page at +20, and the page's data starts at +31. `page` must be the address of such a header, as
// stoul throws when it finds no digits.
uint32_t nextPageOf(const std::string& bytes, uint32_t page) {
  return static_cast<uint32_t>(std::stoul(bytes.substr(page + 20, 8), nullptr, 16));
}

// Eight characters replace eight, so no other address in the container moves and only the link
// changes.
void setNextPage(std::string& bytes, uint32_t page, uint32_t next) {
  bytes.replace(page + 20, 8, hex8(next));
}

// Changes only what the block claims to hold; the page itself keeps its size and its bytes.
void setDataSize(std::string& bytes, uint32_t page, uint32_t size) {
  bytes.replace(page + 2, 8, hex8(size));
}

// Words of the file header and of the table are binary, lowest byte first, unlike the hexadecimal
// text in page headers. 0x40000005 becomes the bytes 05 00 00 40. The caller keeps offset + 3
// inside `bytes`.
void setWord(std::string& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// The file header takes bytes 0 to 15, so the first page of the table starts right behind it.
constexpr uint32_t kTable = 16;

/// The small configuration with every block spread over pages of a few bytes.
cfpack::CfImage pagedImage() {
  cfpack::CfWriter writer;
  // A table entry is 12 bytes, so each table page holds exactly one and the five entries need five
  // pages. With 8 bytes a page for the other blocks, the root's data runs over at least the three
  // pages that the chain tests look up.
  writer.tableLayout.pageSize = 12;
  writer.defaultLayout.pageSize = 8;
  cfpack::addConfiguration(writer, smallConfiguration());
  return writer.build();
}

// Each case rewrites one link of a sound chain. The expected number is 12 where the new link does
// not lead beyond the page that holds it, and 13 where it leads past the end of the file. The text
// also tells where the bad link sits: on the first page of a block it says "первого элемента", on
// a later page it gives that page's address.
TEST(HostileContainer, PageChainsThatLoopOrRunBackwards) {
  const cfpack::CfImage image = pagedImage();
  // The addresses are followed through the undamaged image, so the cases hold for whatever layout
  // the writer chooses.
  const uint32_t tableSecond = nextPageOf(image.bytes, kTable);
  const uint32_t rootData = image.entries[kRoot].dataAddress;
  const uint32_t rootSecond = nextPageOf(image.bytes, rootData);
  const uint32_t rootThird = nextPageOf(image.bytes, rootSecond);
  const uint32_t header = image.entries[kMetadata].headerAddress;
  const std::string at = " по адресу ";
  // In the header case the message has two spaces where the entry's name would be, because the
  // name is inside the very block that fails. The last case uses 0x7ffffffe, which is still
  // positive as a signed 32-bit address, so it has to be turned down for lying past the end and
  // not for its sign.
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
    // A fresh copy for each case, so damage does not add up.
    std::string bytes = image.bytes;
    setNextPage(bytes, c.page, c.next);
    EXPECT_EQ(readMessage(bytes), c.message) << c.what;
  }
}

TEST(HostileContainer, SizesAndAddressesNearTwoToThe31) {
  const cfpack::CfImage image = pagedImage();
  const uint32_t rootData = image.entries[kRoot].dataAddress;
  const std::string table = "Ошибка чтения блока метаданных. ";
  // The table holds 60 bytes, and that must equal the entry count times 12.
  const std::string mismatch =
      "В первом элементе блока метаданных размер данных ( 60) не соответствует числу блоков ";
  // The third count is the subtle one: 0x40000005 * 12 is 0x30000003C, whose low 32 bits are 0x3C,
  // or 60. A product taken in 32 bits would match the table, so the mismatch is found only if it
  // is computed wider. Counts and addresses are printed as signed numbers: 0xffffffff appears as
  // -1 and 0xfffffff0 as -16. The header addresses are written at kTable + 31, the first word of
  // the first table entry.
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

  // Here the page links stay intact and only the claimed data size grows, so the read must stop at
  // the first page with number 11, before it follows the chain.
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
  // With a claimed file size of 0x7fffffff, a block of 2^24 bytes is no longer too large, so the
  // size check cannot catch it. Data size and page size are both set to 2^24, so one page is to
  // hold the whole block. The failure then has to come from the source, which delivers only the
  // bytes between rootData + 31 and the real end.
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
  // Written as i + 5 < count because count - 5 would wrap for a count below 5; such a count simply
  // gives the five entries. For 87381 the loop adds 87376 empty ones.
  for (uint32_t i = 0; i + 5 < count; ++i)
    writer.addStoredEntry(u"пусто" + platform::widen(std::to_string(i)), "");
  cfpack::addConfiguration(writer, smallConfiguration());
  return writer.build().bytes;
}

// The table may take 1048576 bytes. 87381 entries need 87381 * 12 = 1048572 and fit; one more
// needs 1048584 and is refused. Both sides of the limit are tested.
TEST(HostileContainer, TablesOfTheLargestEntryCount) {
  const std::string largest = containerOfEntries(87381);
  MemorySource source(largest);
  CfReader reader;
  ASSERT_TRUE(reader.read(source)) << utf16ToUtf8(reader.errorText());
  EXPECT_EQ(reader.moduleCount(), 1u);
  EXPECT_EQ(reader.callCount(), 1u);
  // Each file is shown as its name, a colon, its contents and a closing bar, so this also proves
  // that exactly one file came out.
  EXPECT_EQ(interfaceFilesOf(reader),
            "Интерфейс.Основной.Модуль.txt: \xEF\xBB\xBFОбщегоНазначения.Сообщить();\r\n|");

  EXPECT_EQ(readMessage(containerOfEntries(87382)),
            "Ошибка чтения блока метаданных. Размер блока метаданных 1048584 больше допустимого "
            "1048576");
}

// 4 MiB, the most that one entry may inflate to: the cases expect a text of this size to be read
// and one byte more to fail.
constexpr size_t kLargestText = 4194304;

/// `text` padded with spaces (after its first line) to `size` bytes.
std::string paddedTo(std::string text, size_t size) {
  // The size counts bytes, not letters, and a text that is already longer would be cut, so callers
  // pass shorter ones.
  text.resize(size, ' ');
  return text;
}

// Spaces deflate to almost nothing, so the containers stay small while their entries inflate to
// the limit. The cases cover entries read at different stages, since each stage words its failure
// differently.
TEST(HostileContainer, EntryTextsAtTheInflationCeiling) {
  const cfpack::Configuration configuration = smallConfiguration();
  const std::string metadataId = utf16ToUtf8(configuration.metadataId);
  const std::string interfaceId = utf16ToUtf8(configuration.interfaces[0].id);
  const std::string moduleId = utf16ToUtf8(configuration.modules[0].id);
  // A calls entry filled up with call lines, each naming the common module.
  std::string calls = "\xEF\xBB\xBF";
  const std::string callLine = "{\"Процедура\"," + moduleId + "},\r\n";
  // Whole lines only: the loop stops when the next line would no longer fit, and paddedTo fills
  // the rest with spaces.
  while (calls.size() + callLine.size() <= kLargestText)
    calls += callLine;
  // The 3 bytes taken off are the byte order mark; what remains is a whole number of lines.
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
    // The entry keeps its name and place and only its packed data is swapped, before build() lays
    // out the pages. The index is valid because addConfiguration fills an empty writer here.
    writer.entries()[c.entry].dataBlock = cfpack::deflateRaw(c.text);
    const cfpack::CfImage image = writer.build();
    MemorySource source(image.bytes);
    CfReader reader;
    const bool read = reader.read(source);
    const std::string message = read ? "read succeeded" : utf16ToUtf8(reader.errorText());
    // The decompression message ends in the entry's address, which depends on the layout.
    EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.what;
    // For the root, the check by prefix is completed with the address from the built image, so a
    // wrong address does not slip through.
    if (c.entry == kRoot && !read) {
      EXPECT_EQ(message, c.message + std::to_string(image.entries[kRoot].dataAddress));
    }
    // A successful read alone would not show that the last lines were kept; the count does.
    if (read && c.entry == kInterfaceCalls) {
      EXPECT_EQ(reader.callCount(), callLines) << c.what;
    }
  }
}

// Entry names may have 128 units. A module's id is used as an entry name as it stands, while an
// interface also has an entry named by its id plus ".0", so its id can have only 126. The module
// can use all 128 because it has no ".0" entry here.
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
    EXPECT_EQ(reader.moduleRefs().at(0).id, longest);
  }

  // An entry name one unit too long cannot be taken from its header block.
  configuration.modules[0].id = longest + u"Ж";
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, configuration);
  const cfpack::CfImage image = writer.build();
  // The module's id now has 129 units, so its information entry is the one whose name fails, and
  // the message gives that entry's header address.
  EXPECT_EQ(readMessage(image.bytes), "Ошибка при получении имени блока по адресу " +
                                          std::to_string(image.entries[kModuleInfo].headerAddress));

  // An identifier far longer than any entry name: the message is cut at 255 units.
  cfpack::Configuration listed = smallConfiguration();
  const Text missing(300, u'Ф');
  listed.modules = {{missing, u"Лишний"}};
  cfpack::CfWriter listWriter;
  // Only the root and the metadata are added, so the metadata lists a module that has no entry and
  // the look-up must fail.
  listWriter.addEntry(u"root", cfpack::rootText(listed));
  listWriter.addEntry(listed.metadataId, cfpack::metadataText(listed));
  const std::string bytes = listWriter.build().bytes;
  MemorySource source(bytes);
  CfReader reader;
  EXPECT_FALSE(reader.read(source));
  const Text message =
      u"Ошибка при чтении блока с информацией об общем модуле с идентификатором " + missing;
  // The full message would be 72 + 300 = 372 units. The comparison is in UTF-16 units, before any
  // conversion, because that is what the limit counts.
  EXPECT_EQ(reader.errorText(), message.substr(0, 255));
}

/// The module files of a container whose common module's ".0" entry holds `moduleEntry`.
std::string moduleFilesWith(const std::string& moduleEntry) {
  cfpack::Configuration configuration = smallConfiguration();
  // The module needs a source for a ".0" entry to be among the configuration's entries; its text
  // does not matter, as the loop below puts `moduleEntry` in its place.
  configuration.modules[0].source = "";
  cfpack::CfWriter writer;
  for (auto& [name, text] : cfpack::configurationEntries(configuration))
    writer.addEntry(name, name == configuration.modules[0].id + u".0" ? moduleEntry : text);
  return moduleFilesOf(writer.build().bytes);
}

// A module's nested container is read with the limits of the container itself: chains that
// loop, sizes past its end; what is neither a container nor text is named.
// Its entries are those of its table, whatever its file header says, and it may be longer than
// the entries of the container itself.
TEST(HostileContainer, NestedContainersOfModules) {
  const std::string id = utf16ToUtf8(smallConfiguration().modules[0].id);
  const std::string file = "ОбщийМодуль.ОбщегоНазначения.Модуль.txt: ";
  const std::string warning =
      "warning: Не прочитан текст общего модуля ОбщегоНазначения (" + id + "). ";
  cfpack::CfWriter nested;
  nested.addStoredEntry(u"info", "{3,1,0,\"\",0}");
  nested.addStoredEntry(u"text", "\xEF\xBB\xBFПроцедура П() КонецПроцедуры");
  const cfpack::CfImage image = nested.build();
  const uint32_t text = image.entries[1].dataAddress;
  auto damaged = [&](void (*damage)(std::string&, uint32_t)) {
    std::string bytes = image.bytes;
    damage(bytes, text);
    return bytes;
  };
  const struct {
    const char* what;
    std::string entry;
    std::string outcome;
  } cases[] = {
      {"whole", image.bytes, file + "\xEF\xBB\xBFПроцедура П() КонецПроцедуры|"},
      {"plain text instead of a container", "\xEF\xBB\xBFТекст", file + "\xEF\xBB\xBFТекст|"},
      {"neither", std::string("\x01\x00\xFE", 3),
       warning + "Данные блока " + id + ".0 не являются ни вложенным контейнером, ни текстом"},
      {"cut short", image.bytes.substr(0, 40), warning + "Размер файла меньше допустимого"},
      {"text page points at itself",
       damaged([](std::string& bytes, uint32_t page) { setNextPage(bytes, page, page); }),
       warning + "Ошибка при чтении блока text. Ошибка чтения первого элемента блока № 12"},
      {"text longer than the container",
       damaged([](std::string& bytes, uint32_t page) { setDataSize(bytes, page, 1 << 20); }),
       warning + "Ошибка при чтении блока text. Ошибка чтения первого элемента блока № 11"},
      {"text not text", damaged([](std::string& bytes, uint32_t page) { bytes[page + 31] = '\0'; }),
       warning + "Данные блока text не являются текстом"},
      {"entry count of another number",
       damaged([](std::string& bytes, uint32_t) { setWord(bytes, 8, 3); }),
       file + "\xEF\xBB\xBFПроцедура П() КонецПроцедуры|"},
      {"past the entry ceiling", paddedTo(image.bytes, kLargestText + 1),
       file + "\xEF\xBB\xBFПроцедура П() КонецПроцедуры|"},
  };
  for (const auto& c : cases) {
    const std::string outcome = moduleFilesWith(c.entry);
    EXPECT_EQ(outcome.substr(0, c.outcome.size()), c.outcome) << c.what;
  }
}

class HostileInterfaceNames : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(output_); }

  /// Reads into `reader` a container whose interfaces carry `names`, each with one call, and
  /// writes them through `written`.
  bool readAndWrite(const std::vector<Text>& names, CfReader& reader, OutputWriter& written) {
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
    return written.writeInterfaceFiles(platform::utf8ToUtf16(output_.u8string()));
  }

  /// Every file below the parent folder, relative to it.
  std::set<std::string> filesWritten() const {
    std::set<std::string> files;
    // The walk has no fixed order; the set gives the comparison one.
    for (const auto& entry : fs::recursive_directory_iterator(parent_)) {
      if (entry.is_regular_file())
        files.insert(fs::relative(entry.path(), parent_).u8string());
    }
    return files;
  }

  std::string contents(const std::string& file) const {
    // Opened as binary so that \r\n and the byte order mark are compared as written. A missing
    // file gives an empty string, which then fails the comparison.
    std::ifstream in(parent_ / fs::u8path(file), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  platform::ScratchFolder scratch_;
  const fs::path& parent_ = scratch_.path();
  const fs::path output_ = parent_ / "out";
  std::string bytes_;
  std::unique_ptr<MemorySource> source_;
};

TEST_F(HostileInterfaceNames, StayInsideTheOutputFolder) {
  CfReader reader;
  OutputWriter written(reader);
  ASSERT_TRUE(
      readAndWrite({u"../../escape", u"..", u"a/b\\c", u"\x01\t\x1f\x7f", u"", u"Дубль", u"Дубль"},
                   reader, written))
      << utf16ToUtf8(written.errorText());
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
  EXPECT_EQ(written.filesCreated(), 7u);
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
  OutputWriter written(reader);
  EXPECT_FALSE(readAndWrite({u"Первый", Text(300, u'Д'), u"Третий"}, reader, written));
  EXPECT_EQ(written.errorText(), platform::errorDescription(ENAMETOOLONG));
  const std::string out =
      fs::path("out").u8string() + static_cast<char>(fs::path::preferred_separator);
  EXPECT_EQ(filesWritten(), std::set<std::string>{out + "Интерфейс.Первый.Модуль.txt"});
#endif
}

// Where cleaning the names (not the names themselves) makes two files one, the later interface
// gets a numbered file and the summary says so; names equal as given still share their file.
TEST_F(HostileInterfaceNames, NamesEqualOnceCleanedKeepTheirCalls) {
  CfReader reader;
  OutputWriter written(reader);
  ASSERT_TRUE(readAndWrite({u"a/b", u"a_b", u"a\\b", u"a_b"}, reader, written))
      << utf16ToUtf8(written.errorText());
  const std::string out =
      fs::path("out").u8string() + static_cast<char>(fs::path::preferred_separator);
  const std::set<std::string> expected = {out + "Интерфейс.a_b.Модуль.txt",
                                          out + "Интерфейс.a_b (2).Модуль.txt",
                                          out + "Интерфейс.a_b (3).Модуль.txt"};
  EXPECT_EQ(filesWritten(), expected);
  EXPECT_EQ(contents(out + "Интерфейс.a_b.Модуль.txt"), "\xEF\xBB\xBFОбщегоНазначения.П0();\r\n");
  EXPECT_EQ(contents(out + "Интерфейс.a_b (2).Модуль.txt"),
            "\xEF\xBB\xBFОбщегоНазначения.П1();\r\nОбщегоНазначения.П3();\r\n");
  const std::string summary = utf16ToUtf8(summaryText(reader, written));
  EXPECT_EQ(summary.substr(summary.find("Создано")),
            "Создано файлов: 4.\n"
            "Интерфейс a_b записан в файл Интерфейс.a_b (2).Модуль.txt, так как имя его файла "
            "совпало с именем другого.\n"
            "Интерфейс a\\b записан в файл Интерфейс.a_b (3).Модуль.txt, так как имя его файла "
            "совпало с именем другого.");
}

// A link planted at an output file's name is replaced by the file, never written through: the
// file it leads to, outside the output folder, keeps its bytes.
TEST_F(HostileInterfaceNames, LinksPlantedAtTheNameAreReplaced) {
  const fs::path victim = parent_ / "victim.txt";
  const fs::path planted = output_ / fs::u8path("Интерфейс.Основной.Модуль.txt");
  const struct {
    const char* what;
    void (*plant)(const fs::path& target, const fs::path& link, std::error_code& failure);
  } links[] = {
      {"symbolic link",
       [](const fs::path& target, const fs::path& link, std::error_code& failure) {
         fs::create_symlink(target, link, failure);
       }},
      {"hard link", [](const fs::path& target, const fs::path& link,
                       std::error_code& failure) { fs::create_hard_link(target, link, failure); }},
  };
  for (const auto& link : links) {
    std::ofstream(victim, std::ios::binary) << "victim";
    std::error_code failure;
    link.plant(victim, planted, failure);
    if (failure) {
      std::cout << link.what << " not made here: " << failure.message() << "\n";
      continue;
    }
    CfReader reader;
    OutputWriter written(reader);
    ASSERT_TRUE(readAndWrite({u"Основной"}, reader, written)) << utf16ToUtf8(written.errorText());
    EXPECT_EQ(contents("victim.txt"), "victim") << link.what;
    EXPECT_FALSE(fs::is_symlink(planted)) << link.what;
    EXPECT_EQ(contents(fs::relative(planted, parent_).u8string()),
              "\xEF\xBB\xBFОбщегоНазначения.П0();\r\n")
        << link.what;
    fs::remove(planted);
  }
}

#ifndef _WIN32
/// Runs `work` in a child process whose heap may grow by `capBytes` at most; its exit code, or
/// 128 + the signal that ended it.
int inChildWithHeapCap(size_t capBytes, const std::function<int()>& work) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    bench::capHeap(bench::startHeapPeak() + capBytes);
    _exit(work());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// A container whose one interface is listed `listings` times and whose ".0" holds `lines`
/// calls of its module named `moduleName`.
std::string repeatedContainer(uint32_t listings, uint32_t lines, const Text& moduleName) {
  cfpack::Configuration configuration = smallConfiguration();
  configuration.modules[0].name = moduleName;
  configuration.interfaces[0].calls.assign(lines, {0, u"П"});
  configuration.interfaces.assign(listings, configuration.interfaces[0]);
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, configuration);
  return writer.build().bytes;
}

// The memory of a read and write follows the container's distinct content, not its listings
// times its calls: an interface listed 300 times with 3 000 calls (900 000 lines of output), a
// module name of a million characters on every one of 40 calls (40 MB of output). Where even
// that does not fit, the read fails with its message instead of ending the process.
TEST_F(HostileInterfaceNames, MemoryFollowsTheDistinctContent) {
  const size_t kMegabyte = 1 << 20;
  const struct {
    const char* what;
    std::string container;
    size_t cap;
    uint64_t outputSize;  ///< 0: the read must fail for lack of memory
  } cases[] = {
      {"listings times calls", repeatedContainer(300, 3000, u"М"), 16 * kMegabyte,
       3 + 300 * 3000 * std::string("М.П();\r\n").size()},
      {"long module name on every call", repeatedContainer(1, 40, Text(1000000, u'n')),
       24 * kMegabyte, 3 + 40 * (1000000 + std::string(".П();\r\n").size())},
      {"no room for the module name", repeatedContainer(1, 40, Text(1000000, u'n')), kMegabyte / 2,
       0},
  };
  const fs::path file = output_ / fs::u8path("Интерфейс.Основной.Модуль.txt");
  for (const auto& c : cases) {
    const int code = inChildWithHeapCap(c.cap, [&]() {
      MemorySource source(c.container);
      CfReader reader;
      OutputWriter written(reader);
      const bool read = reader.read(source);
      const bool done =
          read && written.writeInterfaceFiles(platform::utf8ToUtf16(output_.u8string()));
      const std::string message = utf16ToUtf8(read ? written.errorText() : reader.errorText());
      if (!done)
        std::fprintf(stderr, "%s: %s\n", c.what, message.c_str());
      const bool outOfMemory = message.find("выделени") != std::string::npos &&
                               message.find("памяти") != std::string::npos;
      return done ? 0 : outOfMemory ? 1 : 2;
    });
    EXPECT_EQ(code, c.outputSize != 0 ? 0 : 1) << c.what;
    if (c.outputSize != 0) {
      EXPECT_EQ(fs::file_size(file), c.outputSize) << c.what;
    }
    fs::remove(file);
  }
}

// Each time the inflation buffer grows, the smaller buffer is gone before the larger one is
// taken: a text at the 4 MiB ceiling needs 4 MiB, not the 6 of both last buffers at once.
TEST(HostileContainer, GrowingInflationHoldsOneBufferAtATime) {
  const std::string stream = cfpack::deflateRaw(std::string(kLargestText, 'x'));
  const int code = inChildWithHeapCap(kLargestText + kLargestText / 4, [&]() {
    InflateBuffer buffer;
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    return buffer.inflateInto(bytes, stream.size()) ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}
#endif

}  // namespace
}  // namespace tarvik
