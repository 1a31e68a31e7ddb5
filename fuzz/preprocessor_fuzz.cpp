// Fuzz target: the evaluator of preprocessor directive lines on arbitrary lines.
#include <cstddef>
#include <cstdint>

#include "analyzer/language_tables.h"
#include "analyzer/preprocessor.h"
#include "fuzz/fuzz_input.h"
#include "platform/text.h"

// The first byte is the host's selection of contexts; every following line (up to a line
// feed) is handed to the evaluator as one directive line, as the pass does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  brenn::PreprocessorEvaluator evaluator(brenn::LanguageTables::shared());
  evaluator.reset(input.byte());
  while (!input.empty()) {
    const platform::Text line = platform::utf8ToUtf16(input.until('\n'));
    evaluator.processLine(line);
    // Every level the evaluator reports must be a set of the five contexts.
    if (evaluator.currentEffectiveSet().mask() >= 32)
      __builtin_trap();
  }
  evaluator.finish();
  return 0;
}
