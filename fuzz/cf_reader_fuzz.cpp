// Fuzz target: the whole read of a container from arbitrary bytes, and the write of the
// interface files and the common modules' sources when the read succeeds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/container_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::readAndWrite(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
