// Fuzz target: any bytes read as a ".cf" container, from the file header to the interface calls.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reader/byte_source.h"
#include "reader/cf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tarvik::MemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
  tarvik::CfReader reader;
  reader.read(source);
  return 0;
}
