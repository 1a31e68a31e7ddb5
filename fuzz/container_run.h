// The run of tarvik --modules on a container in memory, shared by the container fuzz targets:
// the whole read and, when it succeeds, every file written into one scratch folder, emptied
// after each input.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scratch_folder.h"
#include "platform/text.h"
#include "reader/byte_source.h"
#include "reader/cf_reader.h"
#include "reader/output_writer.h"

namespace fuzz {

inline void readAndWrite(std::string_view container) {
  const platform::ScratchFolder& output = platform::programScratchFolder();
  const platform::Text folder = platform::utf8ToUtf16(output.path().u8string());
  tarvik::MemorySource source(container);
  tarvik::CfReader reader(tarvik::EntryCount::kFromTable);
  if (!reader.read(source))
    return;
  tarvik::OutputWriter writer(reader);
  std::vector<tarvik::UnreadModule> unread;
  writer.writeInterfaceFiles(folder);
  writer.writeModuleFiles(folder, unread);
  output.clear();
}

}  // namespace fuzz
