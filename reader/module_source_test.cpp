// Module sources out of containers in the layout of real ones: the nested containers' header
// counts of 0 and 1, texts over chains of pages and past the entries' 4 MiB, and the bound.
#include "reader/module_source.h"

#include <gtest/gtest.h>

#include "reader/real_layout_fixture.h"
#include "reader/test_reads.h"
#include "reader/writer/configuration.h"

namespace tarvik {
namespace {

using platform::utf16ToUtf8;

// A module's source as the platform stores it, of at least `length` bytes.
std::string sourceOf(size_t length) {
  std::string source = "\xEF\xBB\xBF";
  for (int line = 1; source.size() < length; ++line)
    source += "Процедура П" + std::to_string(line) +
              "() Экспорт\r\n\tСообщить(1);\r\n"
              "КонецПроцедуры\r\n";
  return source;
}

cfpack::Configuration configurationOf(const std::string& first, const std::string& second) {
  cfpack::Configuration configuration;
  configuration.metadataId = cfpack::makeId(1);
  configuration.modules = {{cfpack::makeId(10), u"Короткий", first},
                           {cfpack::makeId(11), u"Длинный", second}};
  configuration.interfaces = {{cfpack::makeId(20), u"Форма", {{0, u"П1"}, {1, u"П2"}}}};
  return configuration;
}

// The fixture is the layout measured on a real module of 1 283 bytes: its file header, its
// table of two records at the addresses measured, the header block of "info" and its data.
TEST(RealLayout, NestedContainerAsMeasured) {
  const std::string nested = fixture::realModuleContainer(sourceOf(400).substr(0, 400), 1);
  EXPECT_EQ(nested.size(), 1283u);
  const std::string measured =
      std::string("\xFF\xFF\xFF\x7F\x00\x02\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 16) +
      "\r\n00000018 00000018 7fffffff \r\n" +
      std::string("\x47\x00\x00\x00\x86\x00\x00\x00\xFF\xFF\xFF\x7F", 12) +
      std::string("\xA5\x02\x00\x00\xE4\x02\x00\x00\xFF\xFF\xFF\x7F", 12) +
      "\r\n00000020 00000020 7fffffff \r\n";
  EXPECT_EQ(nested.substr(0, measured.size()), measured);
  EXPECT_EQ(nested.substr(0x47 + 31 + 20, 12), std::string("i\0n\0f\0o\0\0\0\0\0", 12));
  EXPECT_EQ(nested.substr(0x86, 46),
            "\r\n0000000f 00000200 7fffffff \r\n\xEF\xBB\xBF{3,1,0,\"\",0}");
  EXPECT_EQ(nested.substr(0x2E4, 31), "\r\n00000190 00000200 7fffffff \r\n");
}

// Real nested containers carry 0 or 1 where the file header counts entries, for two entries:
// their table counts. A text longer than a page comes over its chain.
TEST(ModuleSource, RealNestedContainersWhateverTheirHeaderCount) {
  const std::string shortSource = sourceOf(100);
  const std::string longSource = sourceOf(3000);
  const cfpack::Configuration configuration = configurationOf(shortSource, longSource);
  const std::string expected = "ОбщийМодуль.Короткий.Модуль.txt: " + shortSource +
                               "|ОбщийМодуль.Длинный.Модуль.txt: " + longSource + "|";
  for (const uint32_t count : {0u, 1u, 2u, 7u})
    EXPECT_EQ(moduleFilesOf(fixture::realConfiguration(configuration, count)), expected) << count;

  // The reads that go on to the modules count the outer container's entries by its table too;
  // tarvik's plain read keeps its check of the header.
  const std::string miscounted = fixture::realConfiguration(configuration, 1, 1);
  EXPECT_EQ(moduleFilesOf(miscounted), expected);
  MemorySource source(miscounted);
  CfReader checked;
  EXPECT_FALSE(checked.read(source));
  EXPECT_EQ(utf16ToUtf8(checked.errorText()),
            "Ошибка чтения блока метаданных. В первом элементе блока метаданных размер данных ( "
            "108) не соответствует числу блоков (1)*12 в заголовке файла");
}

// Texts past the 4 MiB of the other entries are read; past 256 MiB the reason is their length,
// and the other modules are still read.
TEST(ModuleSource, TextsOfAnyRealSizeUpToTheBound) {
  const std::string largeSource = sourceOf(5 << 20);
  const cfpack::Configuration large = configurationOf(sourceOf(10), largeSource);
  const std::string read = moduleFilesOf(fixture::realConfiguration(large, 1));
  // Compared as a whole and printed only in part: the text is 5 MiB.
  EXPECT_TRUE(read == "ОбщийМодуль.Короткий.Модуль.txt: " + sourceOf(10) +
                          "|ОбщийМодуль.Длинный.Модуль.txt: " + largeSource + "|")
      << read.substr(0, 300);

  const cfpack::Configuration configuration = configurationOf(sourceOf(10), sourceOf(10));
  std::vector<fixture::StoredEntry> entries = fixture::configurationEntries(configuration, 1);
  for (fixture::StoredEntry& entry : entries) {
    if (entry.name == configuration.modules[1].id + u".0")
      entry.data = fixture::deflatedRun('x', uint64_t{kModuleTextLimit} + 1);
  }
  EXPECT_EQ(moduleFilesOf(fixture::realContainer(entries, static_cast<uint32_t>(entries.size()))),
            "ОбщийМодуль.Короткий.Модуль.txt: " + sourceOf(10) +
                "|warning: Не прочитан текст общего модуля Длинный (" +
                utf16ToUtf8(configuration.modules[1].id) + "). module text over 256 MiB|");
}

}  // namespace
}  // namespace tarvik
