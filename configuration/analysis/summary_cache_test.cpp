// Tests of the index cache store on disk: a warm start analyses only what changed, a file that
// cannot be trusted is made anew, and two writers never leave a torn file.
#include "configuration/analysis/summary_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "configuration/analysis/source_analysis.h"
#include "configuration/analysis/test_configuration.h"
#include "platform/scratch_folder.h"

namespace brenn::configuration {
namespace {

std::string cachePath(const std::string& name) {
  return platform::programScratchFolder().file(name).u8string();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(std::filesystem::u8path(path), std::ios::binary) << bytes;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A configuration held in memory, as a container's modules are: no files to read.
ModuleSources sourcesOf(const std::vector<ModuleSource>& modules) {
  ModuleSources sources;
  for (const auto& [path, text] : modules) {
    SourceModule module;
    module.path = path;
    module.identity = identifyModule(platform::utf8ToUtf16(path));
    module.bytes = text;
    if (module.identity.role() == ModuleRole::Common)
      sources.commonModules.push_back(module.identity.object);
    sources.modules.push_back(std::move(module));
  }
  return sources;
}

const std::vector<ModuleSource> kModules = {
    {"CommonModules/Склад/Ext/Module.brn",
     "#Область Программный\nПроцедура Списать(Документ) Экспорт\nКонецПроцедуры\n#КонецОбласти\n"},
    {"Documents/Заказ/Ext/ObjectModule.brn",
     "Процедура Провести()\n  Склад.Списать(ЭтотОбъект);\nКонецПроцедуры\n"},
    {"Documents/Счёт/Ext/ObjectModule.brn", "Процедура Провести()\n  Склад.Списать();\n"},
};

std::string dumpsOf(const SourceAnalysis& analysis) {
  std::string dumps;
  for (const ModuleSummary& module : analysis.modules)
    dumps += module.file + "\n" + dumpOf(module);
  return dumps;
}

SourceAnalysis analysed(const std::vector<ModuleSource>& modules, SummaryCache* cache) {
  AnalysisSettings settings;
  settings.keepWarnings = true;
  SourceAnalysis analysis;
  std::string error;
  EXPECT_TRUE(analyseSources(sourcesOf(modules), settings, 2, nullptr, analysis, error, cache))
      << error;
  return analysis;
}

TEST(SummaryCache, AWarmStartAnalysesOnlyTheModulesThatChanged) {
  const std::string path = cachePath("warm/workspace.index");
  const std::string expected = dumpsOf(analysed(kModules, nullptr));
  {
    SummaryCache cold(path);
    const SourceAnalysis analysis = analysed(kModules, &cold);
    EXPECT_EQ(analysis.cachedModules, 0u);
    EXPECT_TRUE(analysis.warnings.empty());
    EXPECT_EQ(dumpsOf(analysis), expected);
  }
  SummaryCache warm(path);
  SourceAnalysis analysis = analysed(kModules, &warm);
  EXPECT_EQ(analysis.cachedModules, 3u);
  EXPECT_EQ(dumpsOf(analysis), expected);

  std::vector<ModuleSource> changed = kModules;
  changed[2].second = "Процедура Провести()\n  Склад.Списать(1);\nКонецПроцедуры\n";
  analysis = analysed(changed, &warm);
  EXPECT_EQ(analysis.cachedModules, 2u);
  EXPECT_EQ(dumpsOf(analysis), dumpsOf(analysed(changed, nullptr)));
  // The file holds what the last index had, the module as it was no more.
  SummaryCache after(path);
  EXPECT_EQ(analysed(changed, &after).cachedModules, 3u);
  EXPECT_EQ(analysed(kModules, &after).cachedModules, 2u);
}

TEST(SummaryCache, AFileNotToBeTrustedIsMadeAnew) {
  const std::string path = cachePath("damaged.index");
  {
    SummaryCache cache(path);
    analysed(kModules, &cache);
  }
  const std::string good = fileBytes(path);
  std::string flipped = good;
  flipped[flipped.size() - 3] ^= 0x01;
  const struct {
    std::string bytes;
    size_t cached;
    std::string warning;
  } cases[] = {
      {good.substr(0, good.size() / 2), 0, "a damaged index cache"},
      // The last record fails its checksum: its module is analysed again, the others are not.
      {flipped, 2, ""},
      {"{\"file\": \"Module.brn\"}\n", 0, "not an index cache"},
  };
  for (const auto& c : cases) {
    writeFile(path, c.bytes);
    SummaryCache cache(path);
    const SourceAnalysis analysis = analysed(kModules, &cache);
    EXPECT_EQ(analysis.cachedModules, c.cached) << c.warning;
    const std::vector<std::string> warnings =
        c.warning.empty()
            ? std::vector<std::string>()
            : std::vector<std::string>{path + ": warning: " + c.warning + ", made anew"};
    EXPECT_EQ(analysis.warnings, warnings);
    EXPECT_EQ(dumpsOf(analysis), dumpsOf(analysed(kModules, nullptr)));
    EXPECT_EQ(fileBytes(path), good) << c.warning;
  }
}

TEST(SummaryCache, ACacheOfOtherSettingsIsNotUsed) {
  const std::string path = cachePath("settings.index");
  {
    SummaryCache cache(path);
    analysed(kModules, &cache);
  }
  AnalysisSettings is82;
  is82.is82 = true;
  SummaryCache cache(path);
  SourceAnalysis analysis;
  std::string error;
  ASSERT_TRUE(analyseSources(sourcesOf(kModules), is82, 2, nullptr, analysis, error, &cache));
  EXPECT_EQ(analysis.cachedModules, 0u);
  EXPECT_EQ(analysis.warnings,
            std::vector<std::string>{path + ": warning: an index cache of another analyzer or "
                                            "other settings, made anew"});
}

// Two servers on one workspace save in turns while a third reads: every read finds a whole file
// of one of them, never a mixture. Windows may refuse a save or a read while another process
// holds the file: the save then leaves the file as it was, and the read fails for that reason,
// never for a damaged file.
TEST(SummaryCache, TwoWritersAtOnceLeaveAWholeFile) {
  const std::string path = cachePath("shared.index");
  const std::string stamp = "stamp";
  const ModuleSummary first = summaryOf(kModules[0].first, kModules[0].second);
  const ModuleSummary second = summaryOf(kModules[1].first, kModules[1].second);
  std::atomic<bool> writing{true};
  const auto writer = [&](const ModuleSummary& summary, const char* key) {
    SummaryCache cache(path);
    std::string reason;
    cache.load(stamp, reason);
    int saved = 0;
    for (int round = 0; round < 200; ++round) {
      ModuleSummary changed = summary;
      changed.error = platform::utf8ToUtf16(std::to_string(round));
      cache.keep(platform::utf8ToUtf16(key), changed);
      std::string error;
      saved += cache.save({platform::utf8ToUtf16(key)}, error) ? 1 : 0;
    }
    EXPECT_GT(saved, 0);
  };
  std::thread one(writer, first, "one");
  std::thread two(writer, second, "two");
  std::thread reader([&] {
    while (writing) {
      // Once there, the file stays: a save replaces it and never removes it first.
      const bool there = std::filesystem::exists(std::filesystem::u8path(path));
      SummaryCache cache(path);
      std::string reason;
      if (!cache.load(stamp, reason)) {
        ASSERT_EQ(reason.find("index cache"), std::string::npos) << reason;
        continue;
      }
      ModuleSummary summary;
      const bool found = cache.find(u"one", summary) || cache.find(u"two", summary);
      ASSERT_TRUE(found || !there);
    }
  });
  one.join();
  two.join();
  writing = false;
  reader.join();
}

}  // namespace
}  // namespace brenn::configuration
