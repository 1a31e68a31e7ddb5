// The cross-reference of generated configurations of x and 4x modules: the analysis of every
// module (the map step, on one thread) against the resolution of every call (the reduce step, also
// at 16x); and the analysis of one definition that keeps x, 4x and 16x common modules named by a
// string in variables and calls through each of them. bench/run turns the rows into the growth
// ratios and the share of the reduce step.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/configuration_corpus.h"
#include "configuration/analysis/module_analysis.h"
#include "configuration/answers/cross_reference.h"
#include "configuration/sources/module_identity.h"

namespace {

// Asks for the modules numbered 0 to modules - 1, so a larger configuration covers all the numbers
// of a smaller one.
std::vector<bench::ConfigurationModule> configuration(int64_t modules) {
  std::vector<bench::ConfigurationModule> files;
  for (int64_t i = 0; i < modules; ++i)
    files.push_back(bench::configurationModule(static_cast<size_t>(i)));
  return files;
}

brenn::configuration::AnalysisSettings settingsOf(
    const std::vector<bench::ConfigurationModule>& files) {
  brenn::configuration::AnalysisSettings settings;
  for (const bench::ConfigurationModule& file : files) {
    const brenn::configuration::ModuleIdentity identity =
        brenn::configuration::identifyModule(platform::utf8ToUtf16(file.path));
    if (identity.role() == brenn::ModuleRole::Common)
      settings.commonModules.push_back(identity.object);
  }
  return settings;
}

std::vector<brenn::configuration::ModuleSummary> analyse(
    const std::vector<bench::ConfigurationModule>& files) {
  const brenn::configuration::AnalysisSettings settings = settingsOf(files);
  std::vector<brenn::configuration::ModuleSummary> modules;
  for (const bench::ConfigurationModule& file : files)
    modules.push_back(brenn::configuration::analyseModuleBytes(
        file.path, brenn::configuration::identifyModule(platform::utf8ToUtf16(file.path)),
        file.text, settings));
  return modules;
}

// Plain totals for one configuration, not multiplied by the iterations.
void setCounters(benchmark::State& state, const std::vector<bench::ConfigurationModule>& files) {
  double bytes = 0;
  for (const bench::ConfigurationModule& file : files)
    bytes += static_cast<double>(file.text.size());
  state.counters["bytes"] = bytes;
  state.counters["modules"] = static_cast<double>(files.size());
}

// Makes each size once and shares it between benchmarks and repeated calls of the same one. An
// empty entry means not made yet. The returned reference stays valid as sizes are added, because a
// std::map does not move its elements.
const std::vector<bench::ConfigurationModule>& filesOf(int64_t modules) {
  static std::map<int64_t, std::vector<bench::ConfigurationModule>> made;
  std::vector<bench::ConfigurationModule>& files = made[modules];
  if (files.empty())
    files = configuration(modules);
  return files;
}

void BM_XrefAnalysis(benchmark::State& state) {
  const std::vector<bench::ConfigurationModule>& files = filesOf(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(analyse(files));
  setCounters(state, files);
}

void BM_XrefReduce(benchmark::State& state) {
  const std::vector<bench::ConfigurationModule>& files = filesOf(state.range(0));
  const std::vector<brenn::configuration::ModuleSummary> modules = analyse(files);
  for (auto _ : state)
    benchmark::DoNotOptimize(brenn::configuration::crossReference(modules));
  setCounters(state, files);
}

// "М<i> = ОбщегоНазначения.ОбщийМодуль("Склад<i>");" for each i, then "М<i>.Списать();" for
// each: as many variables and lookups as a definition can hold, each one a name of the others'
// length.
std::string definitionOfLookups(int64_t lookups) {
  std::string text = "Процедура П()\r\n";
  for (int64_t i = 0; i < lookups; ++i)
    text += "\tМ" + std::to_string(i) + " = ОбщегоНазначения.ОбщийМодуль(\"Склад" +
            std::to_string(i) + "\");\r\n";
  for (int64_t i = 0; i < lookups; ++i)
    text += "\tМ" + std::to_string(i) + ".Списать();\r\n";
  return text + "КонецПроцедуры\r\n";
}

void BM_XrefLookups(benchmark::State& state) {
  const std::string text = definitionOfLookups(state.range(0));
  brenn::configuration::AnalysisSettings settings;
  settings.commonModules.push_back(u"ОбщегоНазначения");
  const char path[] = "CommonModules/Заказы/Ext/Module.brn";
  const brenn::configuration::ModuleIdentity identity =
      brenn::configuration::identifyModule(platform::utf8ToUtf16(path));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        brenn::configuration::analyseModuleBytes(path, identity, text, settings));
  state.counters["bytes"] = static_cast<double>(text.size());
  // Every row of the CSV report must carry the same counters: the reporter takes its columns from
  // whichever row comes first in the random order and aborts on a row without one of them.
  state.counters["modules"] = 1;
}

BENCHMARK(BM_XrefAnalysis)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XrefReduce)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XrefLookups)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
