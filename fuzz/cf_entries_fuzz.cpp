// Fuzz target: the read and the write over containers packed from mutated entry texts, so that
// the metadata lists, the info entries, the call lines and the modules' nested containers meet
// arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/container_run.h"
#include "fuzz/entry_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::readAndWrite(fuzz::buildContainer(
      fuzz::decodeEntries(std::string_view(reinterpret_cast<const char*>(data), size))));
  return 0;
}
