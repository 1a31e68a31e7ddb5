// The language server's index of a generated configuration folder built cold (every module
// analysed, its places taken from its text, the cache written) and warm (the same index from the
// cache), on 2 000 and 12 500 modules and the jobs of KIT_JOBS, wall-clock time; and, where
// bench/run hands it saved JSON Lines of the first 2 000 modules (--saved=FILE), their summaries
// read back from them, the other form a cache could have taken.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/configuration_corpus.h"
#include "configuration/analysis/saved_summaries.h"
#include "configuration/analysis/summary_cache.h"
#include "configuration/answers/workspace_index.h"
#include "platform/file_contents.h"
#include "platform/scratch_folder.h"

namespace {

namespace configuration = brenn::configuration;

constexpr size_t kSavedModules = 2000;

std::string savedLinesFile;

unsigned jobs() {
  const char* const kitJobs = std::getenv("KIT_JOBS");
  return kitJobs ? static_cast<unsigned>(std::atoi(kitJobs)) : 6;
}

// The folder of the first `modules` modules, written at the first call for that count. Their
// times are set an hour back, as the files of a workspace opened again are seldom new.
const std::string& configurationFolder(size_t modules) {
  static std::map<size_t, std::string> folders;
  std::string& folder = folders[modules];
  if (!folder.empty())
    return folder;
  const std::filesystem::path root =
      platform::programScratchFolder().path() / ("configuration-" + std::to_string(modules));
  const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (size_t i = 0; i < modules; ++i) {
    const bench::ConfigurationModule module = bench::configurationModule(i);
    const std::filesystem::path path = root / std::filesystem::u8path(module.path);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << module.text;
    std::filesystem::last_write_time(path, anHourAgo);
  }
  folder = root.u8string();
  return folder;
}

std::string cacheFile(size_t modules) {
  return (platform::programScratchFolder().path() /
          ("workspace-" + std::to_string(modules) + ".index"))
      .u8string();
}

// The index built through the cache into `built`, as the server's starts; how many summaries
// the cache gave.
size_t index(size_t modules, std::unique_ptr<configuration::WorkspaceIndex>& built) {
  configuration::AnalysisSettings settings;
  settings.keepWarnings = true;
  configuration::SummaryCache cache(cacheFile(modules));
  built = std::make_unique<configuration::WorkspaceIndex>();
  std::string error;
  configuration::buildWorkspaceIndex({configurationFolder(modules)}, settings, jobs(), nullptr,
                                     *built, error, &cache);
  return built->cachedModules;
}

// A server starts with no index to let go of: the one built before goes with the clock stopped.
void letGo(benchmark::State& state, std::unique_ptr<configuration::WorkspaceIndex>& built) {
  state.PauseTiming();
  built.reset();
  state.ResumeTiming();
}

// Every row has the same counters, as the CSV report needs; `cached` of the index, or 0.
void setCounters(benchmark::State& state, size_t modules, size_t cached) {
  std::error_code none;
  const auto bytes = std::filesystem::file_size(std::filesystem::u8path(cacheFile(modules)), none);
  state.counters["modules"] = static_cast<double>(modules);
  state.counters["cached"] = static_cast<double>(cached);
  state.counters["cache_bytes"] = none ? 0.0 : static_cast<double>(bytes);
}

void BM_ColdIndex(benchmark::State& state) {
  const auto modules = static_cast<size_t>(state.range(0));
  configurationFolder(modules);
  size_t cached = 0;
  std::unique_ptr<configuration::WorkspaceIndex> built;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(std::filesystem::u8path(cacheFile(modules)));
    built.reset();
    state.ResumeTiming();
    cached = index(modules, built);
  }
  setCounters(state, modules, cached);
}

void BM_WarmIndex(benchmark::State& state) {
  const auto modules = static_cast<size_t>(state.range(0));
  std::unique_ptr<configuration::WorkspaceIndex> built;
  index(modules, built);
  size_t cached = 0;
  for (auto _ : state) {
    letGo(state, built);
    cached = index(modules, built);
  }
  setCounters(state, modules, cached);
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
  setCounters(state, kSavedModules, 0);
}

void BM_Gather(benchmark::State& state) {
  const auto modules = static_cast<size_t>(state.range(0));
  configurationFolder(modules);
  for (auto _ : state) {
    configuration::SourceSettings settings;
    settings.operands = {configurationFolder(modules)};
    settings.jobs = jobs();
    configuration::ModuleSources sources;
    std::string error;
    configuration::gatherSources(settings, sources, error);
  }
  setCounters(state, modules, 0);
}
BENCHMARK(BM_Gather)->Arg(2000)->Arg(12500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColdIndex)->Arg(2000)->Arg(12500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WarmIndex)->Arg(2000)->Arg(12500)->Unit(benchmark::kMillisecond)->UseRealTime();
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
