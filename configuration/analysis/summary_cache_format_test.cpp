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

// Saved lines may hold a text that is no digest; its summary keeps it apart from a digest.
TEST(SummaryCacheFormat, DigestsOfEveryFormComeBack) {
  ModuleSummary summary = analysedWithWarnings(kFullModule);
  summary.moduleMD5 = PackedDigest(platform::TextView(u"written by hand"));
  summary.betweenSplit = {};
  ModuleSummary back;
  ASSERT_TRUE(decodeSummary(encodeSummary(summary), back));
  EXPECT_EQ(dumpOf(back), dumpOf(summary));
  EXPECT_EQ(back.moduleMD5.form(), PackedDigest::Form::OtherText);
  EXPECT_TRUE(back.betweenSplit.code.empty());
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

DigestBytes keyOf(const std::string& bytes) {
  DigestBytes key{};
  EXPECT_TRUE(digestBytes(bytesDigest(bytes), key));
  return key;
}

// Records of `payloads` (their summaries), each with text facts of its own.
std::vector<CacheRecord> recordsOf(const std::vector<std::string>& payloads) {
  static const std::string facts[] = {"facts of the first", "", "facts of the third"};
  std::vector<CacheRecord> records;
  for (size_t i = 0; i < payloads.size(); ++i)
    records.push_back({keyOf(payloads[i]), payloads[i], facts[i % 3], 0});
  return records;
}

std::vector<FileRecord> filesOf(const std::vector<CacheRecord>& records) {
  std::vector<FileRecord> files;
  static const std::string paths[] = {"CommonModules/Склад/Ext/Module.brn",
                                      "Ext/SessionModule.brn"};
  for (size_t i = 0; i < records.size(); ++i)
    files.push_back(
        {paths[i % 2], {1000 + int64_t(i), 1700000000000000007, 5, {64769, 42}}, records[i].key});
  return files;
}

std::string fileOf(const std::vector<std::string>& payloads) {
  const std::vector<CacheRecord> records = recordsOf(payloads);
  return cacheFileBytes("stamp 1", records, filesOf(records));
}

TEST(SummaryCacheFormat, FilesRoundTripUnderTheirStamp) {
  const std::vector<std::string> payloads = {encodeSummary(analysedWithWarnings(kFullModule)),
                                             encodeSummary(ModuleSummary())};
  const std::vector<CacheRecord> written = recordsOf(payloads);
  const std::vector<FileRecord> files = filesOf(written);
  const std::string file = cacheFileBytes("stamp 1", written, files);
  CacheContents contents;
  std::string reason;
  ASSERT_TRUE(readCacheFile(file, "stamp 1", contents, reason)) << reason;
  ASSERT_EQ(contents.records.size(), 2u);
  for (size_t i = 0; i < contents.records.size(); ++i) {
    EXPECT_EQ(contents.records[i].key, written[i].key);
    EXPECT_EQ(contents.records[i].summary, payloads[i]);
    EXPECT_EQ(contents.records[i].textFacts, written[i].textFacts);
    ModuleSummary back;
    EXPECT_TRUE(decodeRecord(contents.records[i], back));
  }
  ASSERT_EQ(contents.files.size(), 2u);
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(contents.files[i].path, files[i].path);
    EXPECT_TRUE(contents.files[i].stamp == files[i].stamp) << i;
    EXPECT_EQ(contents.files[i].key, files[i].key);
  }
}

// A workspace's file leaves the writer in several pieces, none far beyond a few MB, that make
// the file readCacheFile takes back whole.
TEST(SummaryCacheFormat, ALargeFileIsWrittenInPieces) {
  std::vector<std::string> payloads;
  for (char filler = 'a'; filler < 'm'; ++filler)
    payloads.push_back(std::string(1 << 20, filler));
  const std::vector<CacheRecord> written = recordsOf(payloads);
  std::vector<size_t> pieces;
  std::string file;
  CacheFileWriter writer("stamp 1", static_cast<uint32_t>(written.size()), filesOf(written),
                         [&](std::string_view piece) {
                           pieces.push_back(piece.size());
                           file.append(piece);
                         });
  for (const CacheRecord& record : written)
    writer.add(record.key, record.summary, record.textFacts);
  writer.finish();
  EXPECT_GE(pieces.size(), 3u);
  for (const size_t piece : pieces)
    EXPECT_LE(piece, size_t{6} << 20);
  CacheContents contents;
  std::string reason;
  ASSERT_TRUE(readCacheFile(file, "stamp 1", contents, reason)) << reason;
  ASSERT_EQ(contents.records.size(), payloads.size());
  for (size_t i = 0; i < payloads.size(); ++i) {
    EXPECT_EQ(contents.records[i].summary, payloads[i]) << i;
  }
}

TEST(SummaryCacheFormat, DamagedForeignAndOtherFilesAreRefusedWithTheirReason) {
  const std::string file = fileOf({encodeSummary(analysedWithWarnings(kFullModule))});
  std::string otherFormat = file;
  otherFormat[8] = 99;
  // The file table follows the header: a byte of a path changed fails its checksum.
  std::string otherTable = file;
  otherTable[file.find("Склад") + 1] ^= 1;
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
      {otherTable, "stamp 1", "a damaged index cache"},
  };
  for (const auto& c : cases) {
    CacheContents contents;
    std::string reason;
    EXPECT_FALSE(readCacheFile(c.bytes, c.stamp, contents, reason)) << c.reason;
    EXPECT_EQ(reason, c.reason);
    EXPECT_TRUE(contents.records.empty());
    EXPECT_TRUE(contents.files.empty());
  }
}

// Cut at every byte, the file is refused; with any one byte flipped, it is refused or the record
// holding that byte fails its checksum.
TEST(SummaryCacheFormat, NoCutOrFlippedFileGivesASummary) {
  const std::string payload = encodeSummary(analysedWithWarnings(kFullModule));
  const std::string file = fileOf({payload});
  CacheContents contents;
  std::string reason;
  for (size_t length = 0; length < file.size(); ++length)
    ASSERT_FALSE(readCacheFile(file.substr(0, length), "stamp 1", contents, reason)) << length;
  for (size_t at = 0; at < file.size(); ++at) {
    std::string flipped = file;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
    ModuleSummary back;
    const bool read = readCacheFile(flipped, "stamp 1", contents, reason);
    ASSERT_FALSE(read && contents.records.size() == 1 &&
                 contents.records[0].key == keyOf(payload) &&
                 decodeRecord(contents.records[0], back))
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
  AnalysisSettings placed = plain;
  placed.textFacts.form = "places 1";
  EXPECT_EQ(analysisStamp(plain), analysisStamp(AnalysisSettings()));
  EXPECT_NE(analysisStamp(plain), analysisStamp(is82));
  EXPECT_NE(analysisStamp(plain), analysisStamp(common));
  EXPECT_NE(analysisStamp(plain), analysisStamp(placed));
  EXPECT_EQ(analysisStamp(plain).rfind("brenn ", 0), 0u) << analysisStamp(plain);
  EXPECT_EQ(analysisStamp(converted), "");
}

}  // namespace
}  // namespace brenn::configuration
