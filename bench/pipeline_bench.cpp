// ParseFile against its floor (reading the file and decoding it), its limit (the floor and the
// digests every parse computes) and the two-pass limit (the floor and two plain digests of the
// whole text) on concatenated corpus modules of 1, 4 and 16 MB and on the corpus as separate
// files, the same over the shaped corpus, and ParseFile on hostile shapes at x and 4x, with
// lexems per second and the peak heap per input byte; bench/run turns the rows into ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analyzer/lexer.h"
#include "analyzer/module_analyzer.h"
#include "analyzer/module_text.h"
#include "bench/digest_limit.h"
#include "bench/heap_counter.h"
#include "bench/module_corpus.h"
#include "bench/module_file.h"
#include "bench/module_generator.h"
#include "bench/shaped_corpus.h"
#include "platform/heap_reuse.h"
#include "platform/text.h"

namespace {

constexpr int64_t kMegabyte = 1 << 20;
// More than the largest working set measured here (16 MB of module, about 85 MB).
constexpr int kKeptHeapBytes = 256 << 20;

using bench::ModuleFile;

using Generator = std::function<std::string(int64_t)>;

// One file per family and argument, made on first use.
const ModuleFile& inputFile(const std::string& family, int64_t argument, const Generator& make) {
  static std::map<std::string, std::unique_ptr<ModuleFile>> files;
  const std::string name = family + "_" + std::to_string(argument);
  std::unique_ptr<ModuleFile>& file = files[name];
  if (!file)
    file = std::make_unique<ModuleFile>(make(argument), name);
  return *file;
}

std::string corpus(int64_t megabytes) { return bench::concatenatedModules(megabytes * kMegabyte); }

std::string shapedCorpus(int64_t megabytes) {
  return bench::concatenatedShapedModules(megabytes * kMegabyte);
}

// The lexems of the file, counted once outside the measurement.
double lexemCount(const ModuleFile& file) {
  brenn::ModuleText text;
  brenn::Lexer lexer;
  return bench::loadModuleText(file.path(), text) && lexer.lex(text) ? lexer.count() : 0;
}

// The modules of a corpus as files of their own, made on first use.
class CorpusFiles {
 public:
  CorpusFiles(std::string (*module)(size_t), const std::string& prefix) {
    for (size_t number = 0; number < bench::kLibraryModules; ++number) {
      files_.push_back(
          std::make_unique<ModuleFile>(module(number), prefix + std::to_string(number)));
      bytes_ += files_.back()->size();
      stretches_.push_back(bench::digestStretches(files_.back()->path()));
    }
  }

  const std::vector<std::unique_ptr<ModuleFile>>& files() const { return files_; }
  const bench::DigestStretches& stretches(size_t file) const { return stretches_[file]; }
  size_t bytes() const { return bytes_; }

 private:
  std::vector<std::unique_ptr<ModuleFile>> files_;
  std::vector<bench::DigestStretches> stretches_;
  size_t bytes_ = 0;
};

const CorpusFiles& corpusFiles() {
  static const CorpusFiles files(bench::corpusModule, "module_");
  return files;
}

const CorpusFiles& shapedFiles() {
  static const CorpusFiles files(bench::shapedModule, "shaped_");
  return files;
}

// Runs `body` once per iteration and sets the counters every row carries (CSV output needs the
// same ones in each): bytes, lexems per second (0 where nothing is lexed) and the peak heap in use
// during one run, per input byte.
template <class Body>
void measure(benchmark::State& state, size_t bytes, double lexems, Body body) {
  // The peak of one counted run before the timed ones, which leave the counter aside.
  const size_t before = bench::startHeapPeak();
  body();
  const size_t peak = bench::heapPeak() - before;
  {
    const bench::HeapCountingPaused paused;
    for (auto _ : state)
      body();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["lexems_per_second"] =
      benchmark::Counter(lexems, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_heap_per_byte"] = static_cast<double>(peak) / bytes;
}

// The floor: reading the file and decoding it, which ParseFile does first.
void loadFile(benchmark::State& state, const ModuleFile& file) {
  brenn::ModuleText text;
  if (!bench::loadModuleText(file.path(), text))
    state.SkipWithError("load failed");
  benchmark::DoNotOptimize(text.text().data());
}

// The whole pipeline as the host runs it, strings and calls included, with a fresh analyzer per
// file as brenn uses one per file.
void parseOnce(benchmark::State& state, const ModuleFile& file) {
  brenn::ModuleAnalyzer analyzer;
  for (const char16_t* name : bench::kCorpusCommonModules)
    analyzer.addNameCommonModule(name);
  if (!analyzer.parseFile(file.path(), brenn::kAllContexts, true))
    state.SkipWithError(platform::utf16ToUtf8(analyzer.getError()).c_str());
}

void digestOnce(benchmark::State& state, const ModuleFile& file,
                const bench::DigestStretches& stretches, bench::Md5 md5) {
  if (!bench::loadAndDigest(file.path(), stretches, md5))
    state.SkipWithError("load failed");
}

void BM_Floor(benchmark::State& state) {
  const ModuleFile& file = inputFile("corpus", state.range(0), corpus);
  measure(state, file.size(), 0, [&] { loadFile(state, file); });
}

// The limit with the analyzer's MD5 (argument 0) or the fastest one (argument 1).
void BM_Limit(benchmark::State& state) {
  const ModuleFile& file = inputFile("corpus", state.range(0), corpus);
  const bench::DigestStretches stretches = bench::digestStretches(file.path());
  const auto md5 = static_cast<bench::Md5>(state.range(1));
  measure(state, file.size(), 0, [&] { digestOnce(state, file, stretches, md5); });
}

// The two-pass limit of the same file.
void BM_TwoPass(benchmark::State& state) {
  const ModuleFile& file = inputFile("corpus", state.range(0), corpus);
  measure(state, file.size(), 0, [&] {
    if (!bench::loadAndDigestTwice(file.path()))
      state.SkipWithError("load failed");
  });
}

// The peak counts everything one parse holds at once.
void parseFile(benchmark::State& state, const ModuleFile& file) {
  measure(state, file.size(), lexemCount(file), [&] { parseOnce(state, file); });
}

void BM_ParseFile(benchmark::State& state) {
  parseFile(state, inputFile("corpus", state.range(0), corpus));
}

// The same over a corpus as separate files, where the costs of each file count too; each is
// registered for the old corpus (BM_Corpus...) and for the shaped one (BM_ShapedCorpus...).
void corpusFloor(benchmark::State& state, const CorpusFiles& corpus) {
  measure(state, corpus.bytes(), 0, [&] {
    for (const auto& file : corpus.files())
      loadFile(state, *file);
  });
}

void corpusLimit(benchmark::State& state, const CorpusFiles& corpus) {
  const auto md5 = static_cast<bench::Md5>(state.range(0));
  measure(state, corpus.bytes(), 0, [&] {
    for (size_t i = 0; i < corpus.files().size(); ++i)
      digestOnce(state, *corpus.files()[i], corpus.stretches(i), md5);
  });
}

// The limit of brenn --json over the same files: the limit and the digests of the layout-free
// text that its JSON holds besides ParseFile's.
void corpusJsonLimit(benchmark::State& state, const CorpusFiles& corpus) {
  const auto md5 = static_cast<bench::Md5>(state.range(0));
  measure(state, corpus.bytes(), 0, [&] {
    for (size_t i = 0; i < corpus.files().size(); ++i) {
      digestOnce(state, *corpus.files()[i], corpus.stretches(i), md5);
      bench::digestLayoutFree(corpus.stretches(i), md5);
    }
  });
}

void corpusTwoPass(benchmark::State& state, const CorpusFiles& corpus) {
  measure(state, corpus.bytes(), 0, [&] {
    for (const auto& file : corpus.files()) {
      if (!bench::loadAndDigestTwice(file->path()))
        state.SkipWithError("load failed");
    }
  });
}

void corpusParseFile(benchmark::State& state, const CorpusFiles& corpus) {
  double lexems = 0;
  for (const auto& file : corpus.files())
    lexems += lexemCount(*file);
  measure(state, corpus.bytes(), lexems, [&] {
    for (const auto& file : corpus.files())
      parseOnce(state, *file);
  });
}

void registerCorpus(const std::string& name, const CorpusFiles& (*files)()) {
  using Row = void (*)(benchmark::State&, const CorpusFiles&);
  const std::pair<const char*, Row> rows[] = {{"Floor", corpusFloor},
                                              {"Limit", corpusLimit},
                                              {"JsonLimit", corpusJsonLimit},
                                              {"TwoPass", corpusTwoPass},
                                              {"ParseFile", corpusParseFile}};
  for (const auto& [row, body] : rows) {
    benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(
        ("BM_" + name + row).c_str(),
        [body = body, files](benchmark::State& state) { body(state, files()); });
    benchmark->Unit(benchmark::kMillisecond);
    // The limits run with the analyzer's MD5 (argument 0) and with the fastest one (1).
    if (std::string(row).find("Limit") != std::string::npos)
      benchmark->Arg(0)->Arg(1);
  }
}

// The shaped corpus concatenated: ParseFile against the two-pass limit of the same file.
void BM_ShapedParseFile(benchmark::State& state) {
  parseFile(state, inputFile("shaped_whole", state.range(0), shapedCorpus));
}

void BM_ShapedTwoPass(benchmark::State& state) {
  const ModuleFile& file = inputFile("shaped_whole", state.range(0), shapedCorpus);
  measure(state, file.size(), 0, [&] {
    if (!bench::loadAndDigestTwice(file.path()))
      state.SkipWithError("load failed");
  });
}

// Hostile shapes, each a family whose argument grows fourfold from one size to the next.
std::string nestedBrackets(int64_t depth) { return bench::nestedBrackets(depth); }

std::string onlyBrackets(int64_t pairs) { return bench::flatBrackets(pairs); }

std::string oneLongLine(int64_t kilobytes) {
  std::string line = "\xEF\xBB\xBF";
  while (line.size() < static_cast<size_t>(kilobytes * 1024))
    line += "Сумма = Сумма + Окр(Цена * Количество, 2); ";
  return line + "\r\n";
}

std::string hugeArgumentList(int64_t arguments) {
  std::string call = "Результат = ОбщегоНазначения.Сложить(";
  for (int64_t i = 0; i < arguments; ++i)
    call += (i ? ", Значение" : "Значение") + std::to_string(i);
  return call + ");\r\n";
}

std::string nestedCalls(int64_t depth) {
  std::string text = "Х = ";
  for (int64_t i = 0; i < depth; ++i)
    text += "Ф(";
  return text + "1" + std::string(depth, ')') + ";\r\n";
}

std::string manyDefinitions(int64_t count) {
  std::string text;
  for (int64_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    text += "Процедура П" + n + "(А" + n + ", Знач Б = 1) Экспорт\r\n\tП" + n + "(А" + n +
            ");\r\nКонецПроцедуры\r\n";
  }
  return text;
}

std::string crowdedLiteral(int64_t references) {
  std::string text = "Запрос.Текст = \"ВЫБРАТЬ\r\n";
  for (int64_t i = 0; i < references; ++i)
    text += "|Справочник.Товар" + std::to_string(i) + ".Реквизит, Документ.Заказ.Товары,\r\n";
  return text + "|ИЗ Справочник.Товары\";\r\n";
}

const std::map<std::string, Generator>& hostileFamilies() {
  static const std::map<std::string, Generator> families = {
      {"nested_brackets", nestedBrackets},   {"only_brackets", onlyBrackets},
      {"long_line_kb", oneLongLine},         {"argument_list", hugeArgumentList},
      {"nested_calls", nestedCalls},         {"definitions", manyDefinitions},
      {"literal_references", crowdedLiteral}};
  return families;
}

// Three sizes per family: the step from x to 4x may cross the size of the processor's caches,
// the step from 4x to 16x lies beyond them.
void registerHostile(const std::string& family, int64_t x) {
  const Generator& make = hostileFamilies().at(family);
  benchmark::RegisterBenchmark(("BM_Hostile_" + family).c_str(),
                               [family, make](benchmark::State& state) {
                                 parseFile(state, inputFile(family, state.range(0), make));
                               })
      ->Arg(x)
      ->Arg(4 * x)
      ->Arg(16 * x)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Floor)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Limit)->ArgsProduct({{1, 4, 16}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFile)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoPass)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapedParseFile)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapedTwoPass)->Arg(16)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The heap keeps what each run frees, as brenn's does file after file. Left to its own policy,
  // it handed back a parse's working set (past its threshold of twice the largest block) and
  // ParseFile faulted it in again on every run, about 2 000 pages per megabyte of module, while
  // the limit's smaller working set stayed: the two would be measured unalike.
  platform::keepFreedMemory(kKeptHeapBytes);
  registerCorpus("Corpus", corpusFiles);
  registerCorpus("ShapedCorpus", shapedFiles);
  registerHostile("nested_brackets", 25000);
  registerHostile("only_brackets", 250000);
  registerHostile("long_line_kb", 3200);
  registerHostile("argument_list", 50000);
  registerHostile("nested_calls", 25000);
  registerHostile("definitions", 25000);
  registerHostile("literal_references", 25000);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
