// Benchmarks of the call finder through ParseFile: realistic modules of growing size, and
// hostile ones (calls nested in each other's arguments, one huge argument list, many calls).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analyzer/module_analyzer.h"
#include "bench/module_generator.h"
#include "platform/scratch_folder.h"
#include "platform/text.h"

namespace {

/// Writes the module once and parses it per iteration with a fresh analyzer; reports the
/// bytes of module text handled per second.
void parseRepeatedly(benchmark::State& state, const std::string& source) {
  const std::filesystem::path path = platform::programScratchFolder().path() /
                                     ("module_" + std::to_string(source.size()) + ".txt");
  std::ofstream(path, std::ios::binary) << source;
  const platform::Text widePath = path.u16string();
  size_t calls = 0;
  for (auto _ : state) {
    brenn::ModuleAnalyzer analyzer;
    analyzer.addNameCommonModule(u"РаботаСЦенами");
    analyzer.addNameCommonModule(u"ОбщегоНазначения");
    if (!analyzer.parseFile(widePath, brenn::kAllContexts, true)) {
      state.SkipWithError(platform::utf16ToUtf8(analyzer.getError()).c_str());
      break;
    }
    calls = analyzer.model()->calls.size();
  }
  std::filesystem::remove(path);
  state.counters["calls"] = static_cast<double>(calls);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
  state.SetComplexityN(static_cast<int64_t>(source.size()));
}

void realisticModule(benchmark::State& state) {
  parseRepeatedly(state, bench::generateModule(static_cast<size_t>(state.range(0))));
}

/// Выполнить(Выполнить(...(1)...)): every call's argument holds all the calls inside it.
void nestedCalls(benchmark::State& state) {
  std::string source = "А = ";
  for (int64_t i = 0; i < state.range(0); ++i) {
    source += "Выполнить(";
  }
  source += "1" + std::string(static_cast<size_t>(state.range(0)), ')') + ";";
  parseRepeatedly(state, source);
}

/// One call with a huge argument list.
void wideArgumentList(benchmark::State& state) {
  std::string source = "Выполнить(";
  for (int64_t i = 0; i < state.range(0); ++i) {
    source += "Аргумент, ";
  }
  parseRepeatedly(state, source + "Последний);");
}

/// Many short statements that are all calls of a common module and of manager references.
void manyCalls(benchmark::State& state) {
  std::string source;
  for (int64_t i = 0; i < state.range(0); ++i) {
    source += "РаботаСЦенами.Цена(Справочники.Товары.НайтиПоКоду(1), Выполнить(Т));\r\n";
  }
  parseRepeatedly(state, source);
}

BENCHMARK(realisticModule)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Complexity();
BENCHMARK(nestedCalls)->RangeMultiplier(4)->Range(1000, 64000)->Complexity();
BENCHMARK(wideArgumentList)->RangeMultiplier(4)->Range(1000, 256000)->Complexity();
BENCHMARK(manyCalls)->RangeMultiplier(4)->Range(1000, 64000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
