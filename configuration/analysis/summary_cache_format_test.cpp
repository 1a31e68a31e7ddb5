// Tests of the cache format: analysed summaries back whole, and every damaged file refused.
#include "configuration/analysis/summary_cache_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configuration/analysis/test_configuration.h"

namespace brenn::configuration {
namespace {

// A module with something in every part of its summary: a header comment, regions (warnings), a
// directive, parameters by value and with defaults, variables, calls of a common module and by
// module name, and start and end blocks.
const char kFullModule[] =
    "// Заголовок\n"
    "Перем Счётчик;\n"
    "#Область Программный\n"
    "&НаСервере\n"
    "Функция Провести(Знач Документ, Режим = \"Быстро\") Экспорт\n"
    "  Перем Итог;\n"
    "  Сумма = 0;\n"
    "  Склад.Списать(Документ); // brenn: ignore argument-count\n"
    "  Модуль = ОбщегоНазначения.ОбщийМодуль(\"Касса\");\n"
    "  Модуль.Открыть();\n"
    "  Возврат Сумма;\n"
    "КонецФункции\n"
    "#КонецОбласти\n"
    "Счётчик = 1;\n";

ModuleSummary analysedWithWarnings(const std::string& text) {
  AnalysisSettings settings;
  settings.keepWarnings = true;
  settings.commonModules = {u"Склад", u"ОбщегоНазначения"};
  const std::string path = "Documents/Заказ/Ext/ObjectModule.brn";
  return analyseModuleBytes(path, identifyModule(platform::utf8ToUtf16(path)), text, settings);
}

TEST(SummaryCacheFormat, AnalysedSummariesComeBackWhole) {
  const ModuleSummary failed = analysedWithWarnings("Процедура А()\n  Если Истина Тогда\n");
  for (const ModuleSummary& summary : {analysedWithWarnings(kFullModule), failed}) {
    ModuleSummary back;
    ASSERT_TRUE(decodeSummary(encodeSummary(summary), back)) << dumpOf(summary);
    EXPECT_EQ(dumpOf(back), dumpOf(summary));
  }
  // The fixture shows what it means to: a failure with its place, warnings and both call kinds.
  EXPECT_FALSE(failed.parsed);
  EXPECT_GT(failed.errorPosition.line, 0);
  const ModuleSummary full = analysedWithWarnings(kFullModule);
  EXPECT_FALSE(full.warnings.empty());
  EXPECT_TRUE(full.startBlock.exists && full.endBlock.exists);
  EXPECT_NE(dumpOf(full).find("type 6"), std::string::npos) << dumpOf(full);
  EXPECT_NE(dumpOf(full).find("'Склад.Списать' type 3 line 8:3"), std::string::npos)
      << dumpOf(full);
  EXPECT_NE(dumpOf(full).find("ignore 'argument-count' at 8"), std::string::npos) << dumpOf(full);
}

TEST(SummaryCacheFormat, EveryShortenedOrLengthenedPayloadIsRefused) {
  const std::string payload = encodeSummary(analysedWithWarnings(kFullModule));
  for (size_t length = 0; length < payload.size(); ++length) {
    ModuleSummary back;
    ASSERT_FALSE(decodeSummary(payload.substr(0, length), back)) << "cut at " << length;
  }
  ModuleSummary back;
  EXPECT_FALSE(decodeSummary(payload + '\0', back));
}

TEST(SummaryCacheFormat, CountsAndIndexesBeyondThePayloadAreRefused) {
  ModuleSummary summary;
  summary.parsed = true;
  summary.definitions.push_back({});
  summary.calls.push_back({u"А", 0, 1, 0, {}});
  const std::string good = encodeSummary(summary);
  ModuleSummary back;
  ASSERT_TRUE(decodeSummary(good, back));
  // A call in a definition that is not there, as no analysis makes it.
  summary.calls[0].definition = 1;
  EXPECT_FALSE(decodeSummary(encodeSummary(summary), back));
  // The definition count is the u32 after the flag, the error text's length, the place and the two
  // empty digests: a count of four billion is refused before anything is made of it.
  std::string huge = good;
  const size_t countAt = 1 + 4 + 8 + 2;
  for (size_t i = 0; i < 4; ++i)
    huge[countAt + i] = '\xff';
  EXPECT_FALSE(decodeSummary(huge, back));
}

std::vector<CacheRecord> recordsOf(const std::vector<std::string>& payloads) {
  std::vector<CacheRecord> records;
  for (const std::string& payload : payloads)
    records.push_back({bytesDigest(payload), payload, 0});
  return records;
}

TEST(SummaryCacheFormat, FilesRoundTripUnderTheirStamp) {
  const std::vector<std::string> payloads = {encodeSummary(analysedWithWarnings(kFullModule)),
                                             encodeSummary(ModuleSummary())};
  const std::string file = cacheFileBytes("stamp 1", recordsOf(payloads));
  std::vector<CacheRecord> records;
  std::string reason;
  ASSERT_TRUE(readCacheFile(file, "stamp 1", records, reason)) << reason;
  ASSERT_EQ(records.size(), 2u);
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].key, bytesDigest(payloads[i]));
    EXPECT_EQ(records[i].payload, payloads[i]);
    ModuleSummary back;
    EXPECT_TRUE(decodeRecord(records[i], back));
  }
}

TEST(SummaryCacheFormat, DamagedForeignAndOtherFilesAreRefusedWithTheirReason) {
  const std::string file =
      cacheFileBytes("stamp 1", recordsOf({encodeSummary(analysedWithWarnings(kFullModule))}));
  std::string otherFormat = file;
  otherFormat[8] = 99;
  const struct {
    std::string bytes;
    std::string stamp;
    std::string reason;
  } cases[] = {
      {"", "stamp 1", "not an index cache"},
      {"{\"file\":\"Module.brn\"}\n", "stamp 1", "not an index cache"},
      {otherFormat, "stamp 1", "an index cache of another format"},
      {file, "stamp 2", "an index cache of another analyzer or other settings"},
      {file.substr(0, 20), "stamp 1", "a damaged index cache"},
      {file + "x", "stamp 1", "a damaged index cache"},
  };
  for (const auto& c : cases) {
    std::vector<CacheRecord> records;
    std::string reason;
    EXPECT_FALSE(readCacheFile(c.bytes, c.stamp, records, reason)) << c.reason;
    EXPECT_EQ(reason, c.reason);
    EXPECT_TRUE(records.empty());
  }
}

// Cut at every byte, the file is refused; with any one byte flipped, it is refused or the record
// holding that byte fails its checksum.
TEST(SummaryCacheFormat, NoCutOrFlippedFileGivesASummary) {
  const std::string payload = encodeSummary(analysedWithWarnings(kFullModule));
  const std::string file = cacheFileBytes("stamp 1", recordsOf({payload}));
  std::vector<CacheRecord> records;
  std::string reason;
  for (size_t length = 0; length < file.size(); ++length)
    ASSERT_FALSE(readCacheFile(file.substr(0, length), "stamp 1", records, reason)) << length;
  for (size_t at = 0; at < file.size(); ++at) {
    std::string flipped = file;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
    ModuleSummary back;
    const bool read = readCacheFile(flipped, "stamp 1", records, reason);
    ASSERT_FALSE(read && records.size() == 1 && records[0].key == bytesDigest(payload) &&
                 decodeRecord(records[0], back))
        << "byte " << at;
  }
}

TEST(SummaryCacheFormat, StampsTellSettingsApart) {
  AnalysisSettings plain;
  AnalysisSettings is82 = plain;
  is82.is82 = true;
  AnalysisSettings common = plain;
  common.commonModules = {u"Склад"};
  AnalysisSettings converted = plain;
  converted.convertBytes = [](std::string&) {};
  EXPECT_EQ(analysisStamp(plain), analysisStamp(AnalysisSettings()));
  EXPECT_NE(analysisStamp(plain), analysisStamp(is82));
  EXPECT_NE(analysisStamp(plain), analysisStamp(common));
  EXPECT_EQ(analysisStamp(plain).rfind("brenn ", 0), 0u) << analysisStamp(plain);
  EXPECT_EQ(analysisStamp(converted), "");
}

}  // namespace
}  // namespace brenn::configuration
