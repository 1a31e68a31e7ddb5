// Benchmarks of the module structure passes: the preprocessor pass, the definitions walk, the
// blocks and the string references, each on inputs of growing size, ordinary and hostile.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analyzer/blocks.h"
#include "analyzer/definitions.h"
#include "analyzer/language_tables.h"
#include "analyzer/lexer.h"
#include "analyzer/module_model.h"
#include "analyzer/module_text.h"
#include "analyzer/preprocessor.h"
#include "analyzer/string_refs.h"
#include "bench/module_generator.h"
#include "platform/text.h"

namespace {

/// A module text decoded and lexed once; each iteration runs a pass on a fresh model.
class LexedInput {
 public:
  // Decoding comes first because the lexer works on the decoded text; when decode() fails, the &&
  // skips lexing and ok_ stays false. Callers must test ok() before running a pass.
  explicit LexedInput(const std::string& source) {
    ok_ = text_.decode(source) && lexer_.lex(text_);
  }

  bool ok() const { return ok_; }
  brenn::ModuleModel newModel() { return brenn::ModuleModel(false); }
  brenn::Lexer& lexer() { return lexer_; }
  const brenn::LanguageTables& tables() const { return brenn::LanguageTables::shared(); }

 private:
  brenn::ModuleText text_;
  brenn::Lexer lexer_;
  bool ok_ = false;
};

/// Ordinary code: directive blocks, definitions with parameters, a query literal, calls.
std::string ordinaryModule(size_t bytes) {
  std::string out = "Перем Счетчик;\r\n";
  // The size is tested before each unit is added, so the text ends with whole definitions and may
  // exceed `bytes` by part of a unit. The counter keeps names distinct: turn 0 adds Остатки0 and
  // an Обработать0 that calls it.
  for (int n = 0; out.size() < bytes; ++n) {
    std::string id = std::to_string(n);
    out +=
        "#Если Сервер ИЛИ ВнешнееСоединение Тогда\r\n"
        "// Заполняет остатки товаров на дату.\r\n"
        "Функция Остатки" +
        id +
        "(Знач Дата, Склад = Неопределено, Режим = \"Все\") Экспорт\r\n"
        "  Запрос = Новый Запрос(\"ВЫБРАТЬ Т.Ссылка, Т.Количество\r\n"
        "  |ИЗ РегистрНакопления.Остатки.Остатки(&Дата) КАК Т\r\n"
        "  |ГДЕ Т.Склад = &Склад И Т.Номенклатура <> Справочник.Номенклатура.ПустаяСсылка()\");\r\n"
        "  Для Каждого Строка Из Запрос.Выполнить().Выгрузить() Цикл\r\n"
        "    Счетчик = Счетчик + Строка.Количество;\r\n"
        "  КонецЦикла;\r\n"
        "  Возврат Счетчик;\r\n"
        "КонецФункции\r\n"
        "#КонецЕсли\r\n"
        "Процедура Обработать" +
        id +
        "(Параметр)\r\n"
        "  Остатки" +
        id +
        "(ТекущаяДата(), Параметр.Склад);\r\n"
        "КонецПроцедуры\r\n";
  }
  // A statement after the last definition gives the module a body of its own, even when `bytes` is
  // 0.
  return out + "Счетчик = 0;\r\n";
}

/// Blocks nested ten deep whose conditions have 99 tokens, each with every kind of branch.
std::string longConditions(size_t bytes) {
  std::string condition = "Клиент";
  // One name and then 49 pairs of operator and name make 1 + 49 * 2 = 99 tokens. Even turns add И,
  // odd ones ИЛИ, so the two operators alternate all along the condition.
  for (int i = 0; i < 49; ++i) {
    condition += i % 2 ? " ИЛИ Сервер" : " И ВнешнееСоединение";
  }
  std::string out;
  // Each turn adds a complete nest, ten openings and then ten closings, so no block is left open
  // wherever the size limit falls. The condition is written 20 times per nest, which makes it
  // nearly all of the text.
  while (out.size() < bytes) {
    for (int depth = 0; depth < 10; ++depth) {
      out += "#Если " + condition + " Тогда\r\nА = 1;\r\n";
    }
    // The branches and the #КонецЕсли of the innermost block come first, and each further turn
    // closes the block around it.
    for (int depth = 0; depth < 10; ++depth) {
      out += "#ИначеЕсли " + condition + " Тогда\r\nБ = 2;\r\n#Иначе\r\nВ = 3;\r\n#КонецЕсли\r\n";
    }
  }
  return out;
}

/// One literal holding many distinct references, then one repeating a single reference.
std::string crowdedLiterals(size_t bytes) {
  std::string distinct = "А = \"", repeated = "Б = \"";
  // Only `distinct` is measured, against half of `bytes`. Both literals get the same number of
  // references, but the repeated ones carry no digits (Товар12 against Товар), so the second
  // literal is somewhat shorter.
  for (int n = 0; distinct.size() < bytes / 2; ++n) {
    distinct += "Справочник.Товар" + std::to_string(n) + ".Реквизит, ";
    repeated += "Справочник.Товар.Реквизит, ";
  }
  return distinct + "\";\r\n" + repeated + "\";\r\n";
}

// Decodes and lexes `source` once, outside the timed loop, then times `pass` over that same token
// stream. Input that fails to lex is reported as an error of the benchmark instead of giving a
// meaningless time.
template <class Pass>
void runPass(benchmark::State& state, const std::string& source, Pass pass) {
  LexedInput input(source);
  if (!input.ok()) {
    state.SkipWithError("the input does not lex");
    return;
  }
  for (auto _ : state) {
    // The model is made inside the loop so that nothing found in one iteration reaches the next;
    // its construction and destruction are therefore part of the measured time.
    brenn::ModuleModel model = input.newModel();
    pass(input, model);
    benchmark::DoNotOptimize(model.warnings.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
  // The fit uses the real length of the source, not the requested size, because the generators
  // here stop near that size and not exactly on it.
  state.SetComplexityN(int64_t(source.size()));
}

void preprocessorPass(LexedInput& input, brenn::ModuleModel& model) {
  brenn::runPreprocessorPass(input.lexer(), input.tables(), brenn::kAllContexts, model);
}

// findDefinitions returns a value that nothing here reads, so it is handed to DoNotOptimize;
// findBlocks then works on the same model. In BM_DefinitionsAndBlocks the preprocessor pass has
// not run on that model.
void definitionsAndBlocks(LexedInput& input, brenn::ModuleModel& model) {
  benchmark::DoNotOptimize(brenn::findDefinitions(input.lexer(), input.tables(), model));
  brenn::findBlocks(input.lexer(), model);
}

void stringReferences(LexedInput& input, brenn::ModuleModel& model) {
  brenn::findStringReferences(input.lexer(), input.tables(), model);
}

/// All three passes on the shared generator's realistic module.
void allPasses(LexedInput& input, brenn::ModuleModel& model) {
  preprocessorPass(input, model);
  definitionsAndBlocks(input, model);
  stringReferences(input, model);
}

void BM_AllPassesGenerated(benchmark::State& state) {
  runPass(state, bench::generateModule(state.range(0)), allPasses);
}
void BM_PreprocessorOrdinary(benchmark::State& state) {
  runPass(state, ordinaryModule(state.range(0)), preprocessorPass);
}
void BM_PreprocessorLongConditions(benchmark::State& state) {
  runPass(state, longConditions(state.range(0)), preprocessorPass);
}
void BM_DefinitionsAndBlocks(benchmark::State& state) {
  runPass(state, ordinaryModule(state.range(0)), definitionsAndBlocks);
}
void BM_StringReferencesOrdinary(benchmark::State& state) {
  runPass(state, ordinaryModule(state.range(0)), stringReferences);
}
void BM_StringReferencesCrowded(benchmark::State& state) {
  runPass(state, crowdedLiterals(state.range(0)), stringReferences);
}

// 256 KiB to 16 MiB; with a multiplier of 4 the sizes are 256 KiB, 1 MiB, 4 MiB and 16 MiB.
constexpr int64_t kFrom = 256 << 10, kTo = 16 << 20;

// Complexity() without an argument lets the library choose the best fitting growth curve from the
// lengths that runPass sets.
BENCHMARK(BM_AllPassesGenerated)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity();
BENCHMARK(BM_PreprocessorOrdinary)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity();
BENCHMARK(BM_PreprocessorLongConditions)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity();
BENCHMARK(BM_DefinitionsAndBlocks)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity();
BENCHMARK(BM_StringReferencesOrdinary)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity();
BENCHMARK(BM_StringReferencesCrowded)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity();

}  // namespace

BENCHMARK_MAIN();
