// Throughput of reading, lexing and the whole ParseFile on a large realistic module, the cost
// of deep bracket nesting next to flat input of the same size, the peak heap per input byte,
// and ParseFile's best time as a multiple of reading and decoding the same file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "analyzer/lexer.h"
#include "analyzer/module_analyzer.h"
#include "analyzer/module_text.h"
#include "bench/heap_counter.h"
#include "bench/module_file.h"
#include "bench/module_generator.h"
#include "platform/text.h"

namespace {

using bench::ModuleFile;

constexpr size_t kLargeModuleBytes = 12 * 1024 * 1024;
constexpr size_t kNestingDepth = 100000;

const ModuleFile& largeModule() {
  static const ModuleFile file(bench::generateModule(kLargeModuleBytes), "large");
  return file;
}

void readAndDecode(benchmark::State& state) {
  const ModuleFile& file = largeModule();
  for (auto _ : state) {
    brenn::ModuleText text;
    if (!bench::loadModuleText(file.path(), text))
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(text.text().data());
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(readAndDecode)->Unit(benchmark::kMillisecond);

void lex(benchmark::State& state) {
  const ModuleFile& file = largeModule();
  brenn::ModuleText text;
  bench::loadModuleText(file.path(), text);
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
    bench::loadModuleText(file.path(), text);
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
    const size_t before = bench::startHeapPeak();
    const auto start = std::chrono::steady_clock::now();
    if (!analyzer.parseFile(file.path(), 7, true))
      state.SkipWithError(platform::utf16ToUtf8(analyzer.getError()).c_str());
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    peak = std::max(peak, bench::heapPeak() - before);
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

BENCHMARK_MAIN();
