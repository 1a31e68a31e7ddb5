// Tests of the index cache store on disk: a warm start analyses only what changed, a file that
// cannot be trusted is made anew, and two writers never leave a torn file.
#include "configuration/analysis/summary_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Module files in `folder`, their times an hour back, as the sources of a folder name them: read
// when their turn comes.
ModuleSources filesOf(const std::filesystem::path& folder,
                      const std::vector<ModuleSource>& modules) {
  ModuleSources sources;
  for (const auto& [name, text] : modules) {
    const std::filesystem::path file = folder / std::filesystem::u8path(name);
    std::filesystem::create_directories(file.parent_path());
    writeFile(file.u8string(), text);
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    SourceModule module;
    module.path = file.u8string();
    module.identity = identifyModule(platform::utf8ToUtf16(module.path));
    if (module.identity.role() == ModuleRole::Common)
      sources.commonModules.push_back(module.identity.object);
    sources.modules.push_back(std::move(module));
  }
  return sources;
}

SourceAnalysis analysedFiles(const ModuleSources& sources, SummaryCache* cache) {
  AnalysisSettings settings;
  settings.keepWarnings = true;
  SourceAnalysis analysis;
  std::string error;
  EXPECT_TRUE(analyseSources(sources, settings, 2, nullptr, analysis, error, cache)) << error;
  return analysis;
}

// A module file whose stamp the cache saw long enough after its last change is not read again;
// one changed since, or changed just before the cache saw it, is read, and its summary is the
// one of its bytes now.
TEST(SummaryCache, FilesAreKnownByTheirStampsUntilTheyMayHaveChanged) {
  const std::filesystem::path folder = platform::programScratchFolder().path() / "stamped";
  const auto lastTime = [](const std::string& path) {
    return std::filesystem::last_write_time(std::filesystem::u8path(path));
  };
  const std::string sameSize = "Процедура Провести()\n  Склад.Списать(2);\n";
  const struct {
    const char* change;
    std::function<void(const std::string& path)> make;
    size_t cached;
    size_t unread;
  } cases[] = {
      {"nothing", [](const std::string&) {}, 3, 3},
      {"the same bytes written again",
       [](const std::string& path) { writeFile(path, fileBytes(path)); }, 3, 2},
      // A new file of the same size put in its place with the old time, as an archive unpacks.
      {"another file of the same size and time",
       [&](const std::string& path) {
         const auto time = lastTime(path);
         writeFile(path + ".new", sameSize);
         std::filesystem::last_write_time(std::filesystem::u8path(path + ".new"), time);
         std::filesystem::rename(std::filesystem::u8path(path + ".new"),
                                 std::filesystem::u8path(path));
       },
       2, 2},
      {"other bytes of another size", [](const std::string& path) { writeFile(path, "А = 1;\n"); },
       2, 2},
  };
  // The warm start reads the cache when it loads it, or decodes ahead beside the walk.
  for (const bool ahead : {false, true}) {
    for (const auto& c : cases) {
      std::filesystem::remove_all(folder);
      const ModuleSources sources = filesOf(folder, kModules);
      const std::string path = (folder / "cache.index").u8string();
      {
        SummaryCache cold(path);
        EXPECT_EQ(analysedFiles(sources, &cold).unreadModules, 0u);
      }
      c.make(sources.modules[2].path);
      SummaryCache warm(path);
      if (ahead)
        warm.startReading(2);
      const SourceAnalysis analysis = analysedFiles(sources, &warm);
      EXPECT_EQ(analysis.cachedModules, c.cached) << c.change << (ahead ? ", ahead" : "");
      EXPECT_EQ(analysis.unreadModules, c.unread) << c.change << (ahead ? ", ahead" : "");
      EXPECT_EQ(dumpsOf(analysis), dumpsOf(analysedFiles(sources, nullptr))) << c.change;
    }
  }
}

// A warm start decoded ahead lets the file's bytes go; when a module changed, the file it
// writes anew still holds the summaries of the others, from what it decoded.
TEST(SummaryCache, AFileWrittenAfterDecodingAheadKeepsTheUnchangedModules) {
  const std::filesystem::path folder = platform::programScratchFolder().path() / "rewritten";
  for (const bool ahead : {false, true}) {
    std::filesystem::remove_all(folder);
    const ModuleSources sources = filesOf(folder, kModules);
    const std::string path = (folder / "cache.index").u8string();
    {
      SummaryCache cold(path);
      analysedFiles(sources, &cold);
    }
    writeFile(sources.modules[2].path, "А = 1;\n");
    {
      SummaryCache changed(path);
      changed.startReading(2);
      EXPECT_EQ(analysedFiles(sources, &changed).cachedModules, 2u);
    }
    SummaryCache warm(path);
    if (ahead)
      warm.startReading(2);
    const SourceAnalysis analysis = analysedFiles(sources, &warm);
    EXPECT_EQ(analysis.cachedModules, 3u) << (ahead ? "ahead" : "");
    EXPECT_EQ(dumpsOf(analysis), dumpsOf(analysedFiles(sources, nullptr)));
  }
}

// Summaries decoded ahead under the settings the cache was made with are dropped when the index
// is made under others.
TEST(SummaryCache, WhatIsDecodedAheadUnderOtherSettingsIsDropped) {
  const std::filesystem::path folder = platform::programScratchFolder().path() / "ahead";
  const ModuleSources sources = filesOf(folder, kModules);
  const std::string path = (folder / "cache.index").u8string();
  {
    SummaryCache cold(path);
    analysedFiles(sources, &cold);
  }
  AnalysisSettings is82;
  is82.is82 = true;
  SummaryCache warm(path);
  warm.startReading(2);
  SourceAnalysis analysis;
  std::string error;
  ASSERT_TRUE(analyseSources(sources, is82, 2, nullptr, analysis, error, &warm));
  EXPECT_EQ(analysis.cachedModules, 0u);
  EXPECT_EQ(analysis.unreadModules, 0u);
  EXPECT_EQ(analysis.warnings,
            std::vector<std::string>{path + ": warning: an index cache of another analyzer or "
                                            "other settings, made anew"});
  SourceAnalysis fresh;
  ASSERT_TRUE(analyseSources(sources, is82, 2, nullptr, fresh, error, nullptr));
  EXPECT_EQ(dumpsOf(analysis), dumpsOf(fresh));
}

// A file changed just before the cache saw it might change again within the same tick of its
// clock and keep its time and size: its stamp is never taken for its bytes, and it is read at
// every start until its change lies far enough back.
TEST(SummaryCache, AFileChangedJustBeforeTheCacheSawItIsReadAgain) {
  const std::filesystem::path folder = platform::programScratchFolder().path() / "racy";
  const ModuleSources sources = filesOf(folder, kModules);
  const std::string changed = sources.modules[1].path;
  writeFile(changed, kModules[1].second);
  const auto time = std::filesystem::last_write_time(std::filesystem::u8path(changed));
  const std::string path = (folder / "cache.index").u8string();
  {
    SummaryCache cold(path);
    analysedFiles(sources, &cold);
  }
  // Other bytes of the same size, and the time put back to the same tick.
  std::string other = kModules[1].second;
  other.replace(other.find("Провести"), 16, "Проверка");
  ASSERT_EQ(other.size(), kModules[1].second.size());
  writeFile(changed, other);
  std::filesystem::last_write_time(std::filesystem::u8path(changed), time);
  SummaryCache warm(path);
  const SourceAnalysis analysis = analysedFiles(sources, &warm);
  EXPECT_EQ(analysis.unreadModules, 2u);
  EXPECT_EQ(analysis.cachedModules, 2u);
  EXPECT_EQ(dumpsOf(analysis), dumpsOf(analysedFiles(sources, nullptr)));
}

TEST(SummaryCache, SettledStampsLieSecondsBeforeTheLook) {
  const int64_t now = nanosecondsNow();
  constexpr int64_t kSecond = 1'000'000'000;
  const struct {
    int64_t modified;
    bool settled;
  } cases[] = {
      {now - 3600 * kSecond, true},
      {now - 10 * kSecond, true},
      {now - kSecond, false},
      {now, false},
      // A time ahead of the clock (a file from a machine whose clock runs ahead).
      {now + 3600 * kSecond, false},
  };
  for (const auto& c : cases) {
    platform::FileStamp stamp;
    stamp.modified = c.modified;
    // Times put back leave the attributes' time at the moment they were.
    stamp.changed = now;
    EXPECT_EQ(settledStamp(stamp, now), c.settled) << (now - c.modified) / kSecond;
  }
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
  const DigestText keys[] = {bytesDigest("one"), bytesDigest("two")};
  std::atomic<bool> writing{true};
  const auto writer = [&](const ModuleSummary& summary, const DigestText& key) {
    SummaryCache cache(path);
    std::string reason;
    cache.load(stamp, reason);
    int saved = 0;
    for (int round = 0; round < 200; ++round) {
      ModuleSummary changed = summary;
      changed.error = platform::utf8ToUtf16(std::to_string(round));
      cache.keep(key, changed, "facts " + std::to_string(round));
      std::string error;
      saved += cache.save({key}, {}, error) ? 1 : 0;
    }
    EXPECT_GT(saved, 0);
  };
  std::thread one(writer, first, keys[0]);
  std::thread two(writer, second, keys[1]);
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
      std::string_view facts;
      const bool found = cache.find(keys[0], summary, facts) || cache.find(keys[1], summary, facts);
      ASSERT_TRUE(found || !there);
      ASSERT_EQ(facts.substr(0, 6), found ? "facts " : "");
    }
  });
  one.join();
  two.join();
  writing = false;
  reader.join();
}

}  // namespace
}  // namespace brenn::configuration
