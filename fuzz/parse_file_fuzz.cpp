// Fuzz target: the whole ParseFile pipeline over arbitrary module bytes in every mode.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "analyzer/module_analyzer.h"
#include "fuzz/fuzz_input.h"

// The first byte is the mode: bits 0-2 the contexts, bit 3 8.2 mode, bit 4 strings and calls,
// bit 5 a few host names for the call finder and a second parse that finds the module's own
// exported definitions among the global functions, bit 6 the debug log; the rest is the module.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const uint8_t mode = input.byte();
  brenn::ModuleAnalyzer analyzer;
  if (mode & 0x08)
    analyzer.set82();
  if (mode & 0x20) {
    analyzer.addNameCommonModule(u"ОбщегоНазначения");
    analyzer.addNameCommonModule(u"Common");
    analyzer.addNameSearchFunction(u"Сообщить");
  }
  // The log goes nowhere: what matters is that writing the lexem dump is safe.
  if (mode & 0x40)
    analyzer.appendDebugLog(u"/dev/null");
  const std::string_view module = input.rest();
  const bool parsed = analyzer.parseBytes(u"fuzz", module, mode & 0x07, mode & 0x10);
  if (parsed && (mode & 0x20)) {
    analyzer.addFunctionsToGlobal();
    analyzer.parseBytes(u"fuzz", module, mode & 0x07, mode & 0x10);
  }
  return 0;
}
