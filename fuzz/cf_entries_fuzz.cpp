// Fuzz target: the read and the write over containers packed from mutated entry texts, so that
// the metadata lists, the info entries, the call lines and the modules' nested containers meet
// arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/entry_list.h"
#include "fuzz/scratch_folder.h"
#include "reader/byte_source.h"
#include "reader/cf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchFolder output;
  const std::string container = fuzz::buildContainer(
      fuzz::decodeEntries(std::string_view(reinterpret_cast<const char*>(data), size)));
  tarvik::MemorySource source(container);
  tarvik::CfReader reader;
  if (reader.read(source)) {
    std::vector<platform::Text> warnings;
    reader.writeInterfaceFiles(output.path());
    reader.writeModuleFiles(output.path(), warnings);
    output.clear();
  }
  return 0;
}
