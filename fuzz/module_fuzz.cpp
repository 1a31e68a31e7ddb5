// Fuzz target: any bytes analysed as a module file, in every mode ParseFile offers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "analyzer/module_analyzer.h"
#include "platform/text.h"

namespace {

// ParseFile reads only files; one file per process lets parallel fuzzing jobs share /tmp.
const std::string& modulePath() {
  static const std::string path = "/tmp/module_fuzz_" + std::to_string(getpid()) + ".txt";
  return path;
}

}  // namespace

// The first byte chooses the mode: bits 0-2 the contexts, bit 3 8.2 mode, bit 4 strings and calls.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const uint8_t mode = data[0];
  std::ofstream(modulePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

  brenn::ModuleAnalyzer analyzer;
  if (mode & 8) {
    analyzer.set82();
  }
  analyzer.addNameCommonModule(u"ОбщийМодуль");
  analyzer.addNameCommonModule(u"CommonModule");
  analyzer.addNameSearchFunction(u"Сообщить");
  analyzer.parseFile(platform::utf8ToUtf16(modulePath()), mode & 7, (mode & 16) != 0);
  analyzer.addFunctionsToGlobal();
  analyzer.parseFile(platform::utf8ToUtf16(modulePath()), mode & 7, (mode & 16) != 0);
  return 0;
}
