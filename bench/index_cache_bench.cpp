// The index of a generated configuration folder built cold (every module analysed, the cache
// written) and warm (every module's bytes digested and its summary read back from the cache), on
// the jobs of KIT_JOBS, wall-clock time; and, where bench/run hands it saved JSON Lines of the same
// modules (--saved=FILE), the same summaries read back from them, the other form a cache could
// have taken.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/configuration_corpus.h"
#include "configuration/analysis/saved_summaries.h"
#include "configuration/analysis/source_analysis.h"
#include "configuration/analysis/summary_cache.h"
#include "platform/file_contents.h"
#include "platform/scratch_folder.h"

namespace {

namespace configuration = brenn::configuration;

constexpr size_t kModules = 2000;

std::string savedLinesFile;

unsigned jobs() {
  const char* const kitJobs = std::getenv("KIT_JOBS");
  return kitJobs ? static_cast<unsigned>(std::atoi(kitJobs)) : 6;
}

const std::string& configurationFolder() {
  static const std::string folder = [] {
    const std::filesystem::path root = platform::programScratchFolder().path() / "configuration";
    for (size_t i = 0; i < kModules; ++i) {
      const bench::ConfigurationModule module = bench::configurationModule(i);
      const std::filesystem::path path = root / std::filesystem::u8path(module.path);
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << module.text;
    }
    return root.u8string();
  }();
  return folder;
}

std::string cacheFile() {
  return (platform::programScratchFolder().path() / "workspace.index").u8string();
}

// The sources gathered and analysed through the cache, as the server's index starts.
size_t index() {
  configuration::SourceSettings settings;
  settings.operands = {configurationFolder()};
  settings.jobs = jobs();
  configuration::ModuleSources sources;
  std::string error;
  if (!configuration::gatherSources(settings, sources, error))
    return 0;
  configuration::AnalysisSettings analysisSettings;
  analysisSettings.keepWarnings = true;
  configuration::SummaryCache cache(cacheFile());
  configuration::SourceAnalysis analysis;
  configuration::analyseSources(sources, analysisSettings, jobs(), nullptr, analysis, error,
                                &cache);
  return analysis.cachedModules;
}

// Every row has the same counters, as the CSV report needs; `cached` of the index, or 0.
void setCounters(benchmark::State& state, size_t cached) {
  std::error_code none;
  const auto bytes = std::filesystem::file_size(std::filesystem::u8path(cacheFile()), none);
  state.counters["modules"] = static_cast<double>(kModules);
  state.counters["cached"] = static_cast<double>(cached);
  state.counters["cache_bytes"] = none ? 0.0 : static_cast<double>(bytes);
}

void BM_ColdIndex(benchmark::State& state) {
  size_t cached = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(std::filesystem::u8path(cacheFile()));
    state.ResumeTiming();
    cached = index();
  }
  setCounters(state, cached);
}

void BM_WarmIndex(benchmark::State& state) {
  index();
  size_t cached = 0;
  for (auto _ : state)
    cached = index();
  setCounters(state, cached);
}

void BM_SavedLinesRead(benchmark::State& state) {
  std::string text;
  platform::ErrorText failure;
  if (savedLinesFile.empty() || !platform::readFileContents(platform::pathFromBytes(savedLinesFile),
                                                            text, failure, platform::kAnyLength)) {
    state.SkipWithError("no saved lines (--saved=FILE)");
    return;
  }
  for (auto _ : state) {
    std::vector<configuration::ModuleSummary> modules;
    std::string error;
    configuration::readSavedSummaries(text, savedLinesFile, jobs(), modules, error);
    benchmark::DoNotOptimize(modules);
  }
  setCounters(state, 0);
}

void BM_Gather(benchmark::State& state) {
  for (auto _ : state) {
    configuration::SourceSettings settings;
    settings.operands = {configurationFolder()};
    settings.jobs = jobs();
    configuration::ModuleSources sources;
    std::string error;
    configuration::gatherSources(settings, sources, error);
  }
  setCounters(state, 0);
}
BENCHMARK(BM_Gather)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColdIndex)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WarmIndex)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SavedLinesRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--saved=", 0) == 0)
      savedLinesFile = argument.substr(8);
    else
      rest.push_back(argv[i]);
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
