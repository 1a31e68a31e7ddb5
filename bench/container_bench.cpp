// The read of a container file plus the writing of its interface files, as tarvik does them, for
// containers whose entries, interfaces or modules grow fourfold, or whose one interface is listed
// more and more often; bench/run turns the rows into growth ratios and the peak heap.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "bench/heap_counter.h"
#include "platform/scratch_folder.h"
#include "platform/text.h"
#include "reader/cf_reader.h"
#include "reader/output_writer.h"
#include "reader/writer/cf_writer.h"
#include "reader/writer/configuration.h"

namespace {

namespace fs = std::filesystem;

// One interface in this many calls common modules: the others have no file to write.
constexpr uint32_t kCallingEvery = 4;
constexpr uint32_t kCallsPerInterface = 5;

platform::Text numbered(const char16_t* prefix, uint32_t n) {
  return prefix + platform::widen(std::to_string(n));
}

// Entries: root, metadata, one info entry per module, an info and a ".0" entry per interface.
cfpack::Configuration configuration(uint32_t modules, uint32_t interfaces) {
  cfpack::Configuration result;
  result.metadataId = cfpack::makeId(0);
  for (uint32_t i = 0; i < modules; ++i)
    result.modules.push_back({cfpack::makeId(1 + i), numbered(u"Модуль", i)});
  for (uint32_t i = 0; i < interfaces; ++i) {
    cfpack::ConfigInterface form{cfpack::makeId(1 + modules + i), numbered(u"Форма", i), {}};
    for (uint32_t c = 0; i % kCallingEvery == 0 && c < kCallsPerInterface; ++c)
      form.calls.push_back({(i * 7 + c * 131) % modules, numbered(u"Процедура", c)});
    result.interfaces.push_back(std::move(form));
  }
  return result;
}

// One interface listed `listings` times, its ".0" holding kListedCalls calls: the output grows
// with the listings, the container's distinct content does not.
constexpr uint32_t kListedCalls = 1000;

cfpack::Configuration listedConfiguration(uint32_t listings) {
  cfpack::Configuration result = configuration(1, 1);
  result.interfaces[0].calls.assign(kListedCalls, {0, u"Процедура"});
  result.interfaces.assign(listings, result.interfaces[0]);
  return result;
}

// A container written to a file of the benchmark's folder once per shape and removed at exit.
class ContainerFile {
 public:
  ContainerFile(const cfpack::Configuration& configuration, const std::string& name)
      : path_(platform::programScratchFolder().path() / (name + ".cf")) {
    cfpack::CfWriter writer;
    cfpack::addConfiguration(writer, configuration);
    const cfpack::CfImage image = writer.build();
    std::ofstream(path_, std::ios::binary) << image.bytes;
    entries_ = image.entries.size();
  }
  ~ContainerFile() { fs::remove(path_); }

  const fs::path& path() const { return path_; }
  size_t entries() const { return entries_; }

 private:
  fs::path path_;
  size_t entries_ = 0;
};

// The container of `name`, built by `make` the first time it is asked for.
const ContainerFile& containerFile(const std::string& name,
                                   const std::function<cfpack::Configuration()>& make) {
  static std::map<std::string, std::unique_ptr<ContainerFile>> files;
  std::unique_ptr<ContainerFile>& file = files[name];
  if (!file)
    file = std::make_unique<ContainerFile>(make(), name);
  return *file;
}

const ContainerFile& containerFile(const std::string& shape, uint32_t modules,
                                   uint32_t interfaces) {
  return containerFile(shape + "_" + std::to_string(modules) + "_" + std::to_string(interfaces),
                       [&] { return configuration(modules, interfaces); });
}

void readAndWrite(benchmark::State& state, const ContainerFile& file) {
  const fs::path folder = platform::programScratchFolder().path() / "out";
  fs::create_directories(folder);
  uint32_t files = 0;
  const size_t heapBefore = bench::startHeapPeak();
  for (auto _ : state) {
    tarvik::CfReader reader;
    if (!reader.read(file.path().u16string())) {
      state.SkipWithError(platform::utf16ToUtf8(reader.errorText()).c_str());
      break;
    }
    tarvik::OutputWriter writer(reader);
    if (!writer.writeInterfaceFiles(folder.u16string())) {
      state.SkipWithError(platform::utf16ToUtf8(writer.errorText()).c_str());
      break;
    }
    files = writer.filesCreated();
  }
  state.counters["peak_heap"] = static_cast<double>(bench::heapPeak() - heapBefore);
  fs::remove_all(folder);
  state.counters["entries"] = static_cast<double>(file.entries());
  state.counters["files"] = files;
}

// Entries in the proportions of a real configuration: a module for every two interfaces.
void BM_ContainerEntries(benchmark::State& state) {
  const auto entries = static_cast<uint32_t>(state.range(0));
  readAndWrite(state, containerFile("entries", entries / 5, 2 * entries / 5));
}

void BM_ContainerInterfaces(benchmark::State& state) {
  readAndWrite(state, containerFile("interfaces", 100, static_cast<uint32_t>(state.range(0))));
}

void BM_ContainerModules(benchmark::State& state) {
  readAndWrite(state, containerFile("modules", static_cast<uint32_t>(state.range(0)), 100));
}

void BM_ContainerListings(benchmark::State& state) {
  const auto listings = static_cast<uint32_t>(state.range(0));
  readAndWrite(state, containerFile("listed_" + std::to_string(listings),
                                    [&] { return listedConfiguration(listings); }));
}

}  // namespace

BENCHMARK(BM_ContainerEntries)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerInterfaces)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerModules)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ContainerListings)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
