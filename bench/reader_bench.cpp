// Reading and writing a large generated container: the whole read of the table, names, lists and
// calls, the writing of the interface files, and the building of the container itself.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/scratch_folder.h"
#include "reader/cf_reader.h"
#include "reader/output_writer.h"
#include "reader/writer/cf_writer.h"
#include "reader/writer/configuration.h"

namespace {

namespace fs = std::filesystem;

// Builds containers of 3 000 modules and a chosen number of interfaces, and times four operations:
// the read from memory, the read through a file, the writing of the interface files and the
// building itself. containerOf() keeps one built container per interface count for the first
// three, while the building benchmark takes only the configuration and makes its container anew in
// each iteration. Each benchmark reports its interface count as the complexity argument, which the
// linear fit requested in interfaceCounts() needs.
constexpr uint32_t kModules = 3000;
constexpr uint32_t kCallsPerInterface = 5;
// One interface in this many calls common modules, so the write makes a few thousand files.
constexpr uint32_t kCallingEvery = 8;

// Ids do not overlap: 0 goes to the configuration, 1 to 3 000 to the modules, and 3 001 onward to
// the interfaces.
cfpack::Configuration largeConfiguration(uint32_t interfaces) {
  cfpack::Configuration configuration;
  configuration.metadataId = cfpack::makeId(0);
  for (uint32_t i = 0; i < kModules; ++i)
    configuration.modules.push_back(
        {cfpack::makeId(1 + i), u"Модуль" + platform::widen(std::to_string(i))});
  for (uint32_t i = 0; i < interfaces; ++i) {
    cfpack::ConfigInterface interfaceSpec{
        cfpack::makeId(kModules + 1 + i), u"Форма" + platform::widen(std::to_string(i)), {}};
    // The test on i is part of the loop condition, so seven interfaces in eight get no calls.
    // Interface 8 calls modules 56, 187, 318, 449 and 580: the step of 131 gives its five calls
    // different modules, and the modulus keeps each index below kModules.
    for (uint32_t c = 0; i % kCallingEvery == 0 && c < kCallsPerInterface; ++c)
      interfaceSpec.calls.push_back(
          {(i * 7 + c * 131) % kModules, u"Процедура" + platform::widen(std::to_string(c))});
    configuration.interfaces.push_back(std::move(interfaceSpec));
  }
  return configuration;
}

// An empty string marks a container not built yet. The returned reference stays valid when other
// counts are added, because std::map does not move its elements.
const std::string& containerOf(uint32_t interfaces) {
  static std::map<uint32_t, std::string> built;
  std::string& bytes = built[interfaces];
  if (bytes.empty()) {
    cfpack::CfWriter writer;
    cfpack::addConfiguration(writer, largeConfiguration(interfaces));
    bytes = writer.build().bytes;
  }
  return bytes;
}

// Interface counts up to the most entries a table can hold (87 381 with 3 000 modules: 42 189).
void interfaceCounts(benchmark::internal::Benchmark* bench) {
  for (const int interfaces : {5000, 20000, 42189})
    bench->Arg(interfaces);
  bench->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

void BM_ReadContainer(benchmark::State& state) {
  const std::string& bytes = containerOf(static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    // Source and reader are new in each iteration, so each one does the whole read.
    tarvik::MemorySource source(bytes);
    tarvik::CfReader reader;
    if (!reader.read(source))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(reader.callCount());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadContainer)->Apply(interfaceCounts);

// The same read through the file, as the programs do it.
void BM_ReadContainerFile(benchmark::State& state) {
  const std::string& bytes = containerOf(static_cast<uint32_t>(state.range(0)));
  const fs::path path = platform::programScratchFolder().path() / "reader_bench.cf";
  // The temporary stream is destroyed at the end of this statement, which closes the file before
  // the first read.
  std::ofstream(path, std::ios::binary) << bytes;
  for (auto _ : state) {
    tarvik::CfReader reader;
    if (!reader.read(path.u16string()))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(reader.callCount());
  }
  fs::remove(path);
  state.SetBytesProcessed(state.iterations() * bytes.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadContainerFile)->Apply(interfaceCounts);

void BM_WriteInterfaceFiles(benchmark::State& state) {
  const std::string& bytes = containerOf(static_cast<uint32_t>(state.range(0)));
  tarvik::MemorySource source(bytes);
  tarvik::CfReader reader;
  if (!reader.read(source)) {
    state.SkipWithError("read failed");
    return;
  }
  const fs::path folder = platform::programScratchFolder().path() / "out";
  fs::create_directories(folder);
  tarvik::OutputWriter writer(reader);
  // Iterations share one folder, removed after the loop so that the removal is not timed.
  for (auto _ : state) {
    if (!writer.writeInterfaceFiles(folder.u16string()))
      state.SkipWithError("write failed");
  }
  fs::remove_all(folder);
  state.counters["files"] = writer.filesCreated();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteInterfaceFiles)->Apply(interfaceCounts);

void BM_BuildContainer(benchmark::State& state) {
  // Made once before the loop, so the time covers only the writer's work.
  const cfpack::Configuration configuration =
      largeConfiguration(static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    cfpack::CfWriter writer;
    cfpack::addConfiguration(writer, configuration);
    benchmark::DoNotOptimize(writer.build().bytes.size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildContainer)->Apply(interfaceCounts);

}  // namespace

BENCHMARK_MAIN();
