// Throughput of reading, lexing and the whole ParseFile on a large realistic module, the cost
// of deep bracket nesting next to flat input of the same size, the peak heap per input byte,
// and ParseFile's best time as a multiple of reading and decoding the same file.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "analyzer/lexer.h"
#include "analyzer/module_analyzer.h"
#include "analyzer/module_text.h"
#include "bench/module_generator.h"
#include "platform/file.h"
#include "platform/text.h"

namespace {

// Heap accounting through the replaced global operator new: bytes in use and their peak.
std::atomic<size_t> heapInUse{0};
std::atomic<size_t> heapPeak{0};

constexpr size_t kLargeModuleBytes = 12 * 1024 * 1024;
constexpr size_t kNestingDepth = 100000;

// A module written to a temporary file once per input and removed at exit.
class ModuleFile {
 public:
  explicit ModuleFile(const std::string& bytes, const std::string& name)
      : path_(platform::utf8ToUtf16("/tmp/analyzer_bench_" + name + ".txt")), size_(bytes.size()) {
    FILE* file = platform::openFile(path_, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  ~ModuleFile() { std::remove(platform::utf16ToUtf8(path_).c_str()); }

  const platform::Text& path() const { return path_; }
  size_t size() const { return size_; }

 private:
  platform::Text path_;
  size_t size_;
};

const ModuleFile& largeModule() {
  static const ModuleFile file(bench::generateModule(kLargeModuleBytes), "large");
  return file;
}

void readAndDecode(benchmark::State& state) {
  const ModuleFile& file = largeModule();
  for (auto _ : state) {
    brenn::ModuleText text;
    if (!text.load(file.path()))
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(text.text().data());
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(readAndDecode)->Unit(benchmark::kMillisecond);

void lex(benchmark::State& state) {
  const ModuleFile& file = largeModule();
  brenn::ModuleText text;
  text.load(file.path());
  for (auto _ : state) {
    brenn::Lexer lexer;
    if (!lexer.lex(text))
      state.SkipWithError("lexing failed");
    benchmark::DoNotOptimize(lexer.count());
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(lex)->Unit(benchmark::kMillisecond);

// The whole pipeline as the host runs it, with strings and calls, and one common module.
// The best of a few loads: the yardstick ParseFile's time is compared with.
double secondsToLoad(const ModuleFile& file) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    brenn::ModuleText text;
    text.load(file.path());
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void parseFile(benchmark::State& state, const ModuleFile& file) {
  brenn::ModuleAnalyzer analyzer;
  analyzer.addNameCommonModule(u"РаботаСЦенами");
  analyzer.addNameCommonModule(u"ОбщегоНазначения");
  size_t peak = 0;
  double best = 1e9;
  for (auto _ : state) {
    const size_t before = heapInUse.load();
    heapPeak.store(before);
    const auto start = std::chrono::steady_clock::now();
    if (!analyzer.parseFile(file.path(), 7, true))
      state.SkipWithError(platform::utf16ToUtf8(analyzer.getError()).c_str());
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    peak = std::max(peak, heapPeak.load() - before);
  }
  state.SetBytesProcessed(state.iterations() * file.size());
  state.counters["peak_heap_per_byte"] = static_cast<double>(peak) / file.size();
  state.counters["times_load"] = best / secondsToLoad(file);
}

void parseLargeModule(benchmark::State& state) { parseFile(state, largeModule()); }
BENCHMARK(parseLargeModule)->Unit(benchmark::kMillisecond);

void parseNestedBrackets(benchmark::State& state) {
  static const ModuleFile file(bench::nestedBrackets(kNestingDepth), "nested");
  parseFile(state, file);
}
BENCHMARK(parseNestedBrackets)->Unit(benchmark::kMillisecond);

void parseFlatBrackets(benchmark::State& state) {
  static const ModuleFile file(bench::flatBrackets(kNestingDepth), "flat");
  parseFile(state, file);
}
BENCHMARK(parseFlatBrackets)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block)
    throw std::bad_alloc();
  const size_t inUse = heapInUse += malloc_usable_size(block);
  size_t peak = heapPeak.load();
  while (inUse > peak && !heapPeak.compare_exchange_weak(peak, inUse)) {
  }
  return block;
}

// The replaced operators pair malloc with free; the compiler only sees new paired with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void operator delete(void* block) noexcept {
  if (!block)
    return;
  heapInUse -= malloc_usable_size(block);
  std::free(block);
}

void operator delete(void* block, size_t) noexcept { operator delete(block); }

BENCHMARK_MAIN();
