// Fuzz target: the whole read of a container from arbitrary bytes, and the write of the
// interface files and the common modules' sources when the read succeeds.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/scratch_folder.h"
#include "reader/byte_source.h"
#include "reader/cf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchFolder output;
  tarvik::MemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
  tarvik::CfReader reader;
  if (reader.read(source)) {
    std::vector<platform::Text> warnings;
    reader.writeInterfaceFiles(output.path());
    reader.writeModuleFiles(output.path(), warnings);
    output.clear();
  }
  return 0;
}
