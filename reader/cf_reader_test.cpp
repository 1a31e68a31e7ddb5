// The whole read over generated containers: counts, calls, and the message of each failing step.
#include "reader/cf_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

#include "platform/file.h"
#include "platform/text.h"
#include "reader/test_reads.h"
#include "reader/writer/configuration.h"

namespace tarvik {
namespace {

using platform::Text;
using platform::utf16ToUtf8;

// Builds small containers with the writer, damages some of them and compares what CfReader reports
// with exact text. Successful reads are turned into one string by readDump, so a single comparison
// covers counts, names and call files. Failures go through readFails, which applies a change to
// the writer's entries before the image is built; tests that need broken bytes rather than broken
// entries change the built image instead. The sources in memory point into the byte strings, which
// therefore have to live as long as the reader.
cfpack::Configuration demoConfiguration() {
  cfpack::Configuration configuration;
  configuration.metadataId = cfpack::makeId(1);
  configuration.modules = {{cfpack::makeId(10), u"ОбщегоНазначения"},
                           {cfpack::makeId(11), u"Печать"}};
  // The number in each call is an index into modules above: {1, Напечатать} comes out as
  // Печать.Напечатать.
  configuration.interfaces = {
      {cfpack::makeId(20), u"Основной", {{0, u"Сообщить"}, {1, u"Напечатать"}, {0, u"Открыть"}}},
      {cfpack::makeId(21), u"Пустой", {}}};
  return configuration;
}

std::string build(const cfpack::Configuration& configuration) {
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, configuration);
  return writer.build().bytes;
}

/// What a read of `bytes` found: the counts, the objects and the interface files, one per line.
std::string readDump(const std::string& bytes) {
  // The source only views `bytes`, and the reader keeps using the source after the read, so both
  // are declared before the reader and destroyed after it.
  MemorySource source(bytes);
  CfReader reader;
  if (!reader.read(source))
    return utf16ToUtf8(reader.errorText());
  std::string dump = std::to_string(reader.moduleCount()) + " modules, " +
                     std::to_string(reader.interfaceCount()) + " interfaces, " +
                     std::to_string(reader.callCount()) + " calls\n";
  for (const ObjectList::Object& object : reader.moduleRefs().objects())
    dump += "module " + utf16ToUtf8(object.id) + " " + utf16ToUtf8(object.name) + "\n";
  for (const ObjectList::Object& object : reader.interfaceRefs().objects())
    dump += "interface " + utf16ToUtf8(object.id) + " " + utf16ToUtf8(object.name) + "\n";
  dump += interfaceFilesOf(reader);
  return dump;
}

TEST(CfReader, ReadsModulesInterfacesAndCalls) {
  const cfpack::Configuration configuration = demoConfiguration();
  std::string expected = "2 modules, 2 interfaces, 3 calls\n";
  for (const cfpack::ConfigModule& module : configuration.modules)
    expected += "module " + utf16ToUtf8(module.id) + " " + utf16ToUtf8(module.name) + "\n";
  for (const cfpack::ConfigInterface& object : configuration.interfaces)
    expected += "interface " + utf16ToUtf8(object.id) + " " + utf16ToUtf8(object.name) + "\n";
  // Пустой counts as an interface but has no calls, so the dump shows no file for it.
  expected +=
      "Интерфейс.Основной.Модуль.txt: \xEF\xBB\xBFОбщегоНазначения.Сообщить();\r\n"
      "Печать.Напечатать();\r\nОбщегоНазначения.Открыть();\r\n|";
  EXPECT_EQ(readDump(build(configuration)), expected);
}

// Each module's source comes out byte for byte; one without a ".0" entry is a warning that
// names it; modules whose names are equal once made safe, or as given, get files of their own.
TEST(CfReader, ModuleSourcesFromNestedContainers) {
  const std::string prices =
      "\xEF\xBB\xBFФункция Цена(Товар) Экспорт\r\n\tВозврат 1;\r\nКонецФункции";
  cfpack::Configuration configuration = demoConfiguration();
  // The slash in a/b becomes an underscore in the file name. It comes first in the list and takes
  // a_b, so the module really named a_b gets the (2). The second Цены is numbered in the same way.
  configuration.modules = {{cfpack::makeId(10), u"Цены", prices},
                           {cfpack::makeId(11), u"Пустой", std::nullopt},
                           {cfpack::makeId(12), u"a/b", std::string("x\n")},
                           {cfpack::makeId(13), u"a_b", std::string("")},
                           {cfpack::makeId(14), u"Цены", std::string("y")}};
  configuration.interfaces[0].calls = {{0, u"Цена"}};
  const std::string empty = utf16ToUtf8(cfpack::makeId(11));
  // An empty source still yields a file with no bytes, while nullopt yields no file, only the
  // warning.
  EXPECT_EQ(moduleFilesOf(build(configuration)),
            "ОбщийМодуль.Цены.Модуль.txt: " + prices +
                "|ОбщийМодуль.a_b.Модуль.txt: x\n|ОбщийМодуль.a_b (2).Модуль.txt: |"
                "ОбщийМодуль.Цены (2).Модуль.txt: y|"
                "warning: Не прочитан текст общего модуля Пустой (" +
                empty + "). Не найден блок " + empty + ".0|");
}

// Entries of the small configuration, in the order addConfiguration adds them.
enum Entry { kRoot, kMetadata, kModuleInfo, kSecondModuleInfo, kInterfaceInfo, kInterfaceCalls };

using Damage = std::function<void(cfpack::CfWriter&)>;

// The damage goes in before build(), so it becomes part of an otherwise regular container and the
// read gets as far as the step under test. An unexpected success returns a text that equals none
// of the expected messages and so shows up as a mismatch.
std::string readFails(const Damage& damage) {
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, demoConfiguration());
  damage(writer);
  const std::string bytes = writer.build().bytes;
  MemorySource source(bytes);
  CfReader reader;
  if (reader.read(source))
    return "read succeeded";
  return utf16ToUtf8(reader.errorText());
}

// The text is deflated like a real entry, so inflating succeeds and the failure comes from the
// step that parses it.
Damage replaceText(Entry entry, std::string text) {
  return [=](cfpack::CfWriter& writer) {
    writer.entries()[entry].dataBlock = cfpack::deflateRaw(text);
  };
}

// The entry stays in the table with its data, but a lookup by its former name no longer finds it.
Damage rename(Entry entry) {
  return [=](cfpack::CfWriter& writer) {
    writer.entries()[entry].headerBlock = cfpack::headerBlockFor(u"x");
  };
}

TEST(CfReader, MessagesOfEachStep) {
  const std::string metadataId = utf16ToUtf8(cfpack::makeId(1));
  const std::string moduleId = utf16ToUtf8(cfpack::makeId(10));
  const std::string interfaceId = utf16ToUtf8(cfpack::makeId(20));
  // Contains no quoted string, so there is no name for takeQuotedName to return.
  const std::string threeLines = "\xEF\xBB\xBF{1,\r\n{0,\r\n{0}\r\n";
  struct Case {
    const char* what;
    Damage damage;
    std::string message;
  } cases[] = {
      {"count of the file header does not match the table",
       [](cfpack::CfWriter& writer) {
         // The table really has eight records: root, metadata, two modules, and two entries for
         // each of the two interfaces. That makes 8 * 12 = 96 bytes, while a count of 2 would need
         // 24.
         writer.overrideEntryCount = true;
         writer.entryCount = 2;
       },
       "Ошибка чтения блока метаданных. В первом элементе блока метаданных размер данных ( 96) не "
       "соответствует числу блоков (2)*12 в заголовке файла"},
      {"no root", rename(kRoot), "Не найден блок root"},
      {"root data not deflate",
       [](cfpack::CfWriter& writer) { writer.entries()[kRoot].dataBlock = "\xff\xff"; },
       "Ошибка при разархивировании блока root по адресу "},
      {"root truncated",
       [](cfpack::CfWriter& writer) {
         // Cutting the data before the build leaves a block that still reads correctly; only the
         // deflate stream inside it ends early.
         std::string& data = writer.entries()[kRoot].dataBlock;
         data.resize(data.size() / 2);
       },
       "Ошибка при разархивировании блока root по адресу "},
      {"root format", replaceText(kRoot, "{2,a}"), "Ошибка формата данных блока root"},
      {"no metadata entry", rename(kMetadata), "Ошибка при чтении данных блока root " + metadataId},
      {"no interface list", replaceText(kMetadata, "{}"),
       "Не найден список идентификаторов интерфейсов"},
      {"no module info", rename(kModuleInfo),
       "Ошибка при чтении блока с информацией об общем модуле с идентификатором " + moduleId},
      {"module info without a name", replaceText(kModuleInfo, threeLines),
       "Ошибка при определении имени общего модуля с идентификатором " + moduleId},
      {"no interface info", rename(kInterfaceInfo),
       "Ошибка при чтении блока с информацией об интерфейсе с идентификатором " + interfaceId},
      {"interface info without a name", replaceText(kInterfaceInfo, threeLines),
       "Ошибка при определении имени интерфейса с идентификатором " + interfaceId},
      {"no calls entry", rename(kInterfaceCalls),
       "Ошибка при чтении вызовах в интерфейсе " + interfaceId + " (Основной)"},
  };
  for (const Case& c : cases) {
    const std::string message = readFails(c.damage);
    // Addresses depend on the layout; the messages that end in one are compared up to it.
    if (c.message.back() == ' ')
      EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.what;
    else
      EXPECT_EQ(message, c.message) << c.what;
  }
}

TEST(CfReader, DamagedDataBlockOfAnEntry) {
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, demoConfiguration());
  cfpack::CfImage image = writer.build();
  // Offset 29 in the 31-byte page header is the CR of the closing CR LF: nextPage takes offsets 20
  // to 27 and a space follows at 28. The table and the entry's name stay intact, so root is found
  // and the failure comes from reading its data block.
  image.bytes[image.entries[kRoot].dataAddress + 29] = ' ';
  MemorySource source(image.bytes);
  CfReader reader;
  EXPECT_FALSE(reader.read(source));
  EXPECT_EQ(utf16ToUtf8(reader.errorText()),
            "Ошибка при чтении блока root. Ошибка чтения первого элемента блока № 7");
}

TEST(CfReader, FileSizeAndOpening) {
  std::string bytes = build(demoConfiguration());
  // 47 is kMinFileSize, 16 + 31 bytes. With 46 the size check in Container::open refuses the file;
  // with 47 that check passes and the failure moves to the table's block, whose page header fits
  // but whose data is cut off.
  for (const size_t size : {size_t{46}, size_t{47}}) {
    MemorySource source(std::string_view(bytes).substr(0, size));
    CfReader reader;
    EXPECT_FALSE(reader.read(source));
    EXPECT_EQ(utf16ToUtf8(reader.errorText()),
              size == 46 ? "Размер файла меньше допустимого"
                         : "Ошибка чтения блока метаданных. Ошибка чтения первого элемента блока "
                           "№ 11")
        << size;
  }
  // Claims the full length but holds 10 bytes, so the size check passes and the read of the
  // 16-byte file header comes up short.
  MemorySource shrunk(std::string_view(bytes).substr(0, 10), bytes.size());
  CfReader reader;
  EXPECT_FALSE(reader.read(shrunk));
  EXPECT_EQ(utf16ToUtf8(reader.errorText()),
            "Ошибка чтения файла по адресу 0: прочитано 10 байт из 16");

  CfReader missing;
  EXPECT_FALSE(missing.read(u"/nonexistent folder/x.cf"));
  // The expected text is taken from the same errorDescription call, so the test does not depend on
  // how the system words the error.
  EXPECT_EQ(missing.errorText(), u"Ошибка открытия файла. " + platform::errorDescription(ENOENT));
}

TEST(CfReader, PagesSplitIntoChainsReadTheSame) {
  cfpack::CfWriter writer;
  // Pages of 7 bytes split the 12-byte table records, and pages of 5 bytes split UTF-16 units of
  // the entry names, so values have to be joined across page boundaries.
  writer.tableLayout.pageSize = 7;
  writer.defaultLayout.pageSize = 5;
  cfpack::addConfiguration(writer, demoConfiguration());
  const std::string unsplit = readDump(build(demoConfiguration()));
  // readDump returns the error message when a read fails, so two equal failures would pass the
  // comparison below. Checking the 33 characters of the counts line first rules that out.
  EXPECT_EQ(unsplit.substr(0, 33), "2 modules, 2 interfaces, 3 calls\n");
  EXPECT_EQ(readDump(writer.build().bytes), unsplit);
}

TEST(CfReader, EmptyConfiguration) {
  cfpack::Configuration configuration;
  configuration.metadataId = cfpack::makeId(5);
  // Here the lists exist and are empty, which is a successful read; the "{}" metadata in
  // MessagesOfEachStep has no list and fails.
  const std::string bytes = build(configuration);
  MemorySource source(bytes);
  CfReader reader;
  ASSERT_TRUE(reader.read(source)) << utf16ToUtf8(reader.errorText());
  EXPECT_EQ(reader.moduleCount(), 0u);
  EXPECT_EQ(reader.interfaceCount(), 0u);
}

TEST(CfReader, LongMessagesAreCutAt255Units) {
  cfpack::Configuration configuration = demoConfiguration();
  configuration.modules[0].id = Text(300, u'a');
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, configuration);
  // The rename makes the lookup of the 300-unit identifier fail. It also keeps that identifier out
  // of the entry names, which the format limits to 128 units.
  writer.entries()[kModuleInfo].headerBlock = cfpack::headerBlockFor(u"x");
  const std::string bytes = writer.build().bytes;
  MemorySource source(bytes);
  CfReader reader;
  EXPECT_FALSE(reader.read(source));
  const Text prefix = u"Ошибка при чтении блока с информацией об общем модуле с идентификатором ";
  // The prefix has 72 units, so 183 of the 300 letters remain.
  EXPECT_EQ(reader.errorText(), prefix + Text(255 - prefix.size(), u'a'));
}

// Any damaged byte or cut of the container ends in a result with a message, never a crash.
TEST(CfReader, DamagedContainersFailCleanly) {
  cfpack::CfWriter writer;
  // Short pages spread the longer blocks over several pages, which gives the damage more page
  // headers and chain links to hit.
  writer.defaultLayout.pageSize = 64;
  cfpack::addConfiguration(writer, demoConfiguration());
  const std::string original = writer.build().bytes;
  // A fixed start value makes each run produce the same 3000 containers, so a reported round
  // number can be reproduced. The unsigned arithmetic below wraps by definition.
  uint32_t state = 99;
  for (int round = 0; round < 3000; ++round) {
    state = state * 1664525 + 1013904223;
    std::string bytes = original;
    const size_t at = (state >> 4) % bytes.size();
    // Every tenth round cuts the file at the chosen position, possibly to nothing; the others
    // overwrite one byte there with the top eight bits of the state.
    if (round % 10 == 0)
      bytes.resize(at);
    else
      bytes[at] = static_cast<char>(state >> 24);
    MemorySource source(bytes);
    CfReader reader;
    // Success is accepted as well: the new byte may equal the old one or land where the read never
    // looks, such as the unread words of the file header.
    if (!reader.read(source)) {
      EXPECT_FALSE(reader.errorText().empty()) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace tarvik
