// Test support: the files of a read written into memory, and a short text dump of them.
#pragma once

#include <string>
#include <vector>

#include "platform/text.h"
#include "reader/byte_source.h"
#include "reader/cf_reader.h"
#include "reader/output_files.h"
#include "reader/output_writer.h"

namespace tarvik {

/// "<file name>: <bytes>|" for every file, then "warning: <text>|" for every unread module.
inline std::string dumpFiles(const std::vector<ModuleText>& files,
                             const std::vector<UnreadModule>& unread = {}) {
  std::string dump;
  for (const ModuleText& file : files)
    dump += platform::utf16ToUtf8(file.fileName) + ": " + file.bytes + "|";
  for (const UnreadModule& module : unread)
    dump += "warning: " + platform::utf16ToUtf8(module.warning) + "|";
  return dump;
}

/// The interface files of a successful read, dumped; the writer's message if writing fails.
inline std::string interfaceFilesOf(CfReader& reader) {
  std::vector<ModuleText> files;
  MemoryOutput output(files);
  OutputWriter writer(reader);
  if (!writer.writeInterfaceFiles(output))
    return platform::utf16ToUtf8(writer.errorText());
  return dumpFiles(files);
}

/// The module files and warnings of the container `bytes` read as tarvik --modules reads it,
/// dumped; the message of the read or the write if either fails.
inline std::string moduleFilesOf(const std::string& bytes) {
  MemorySource source(bytes);
  CfReader reader(EntryCount::kFromTable);
  std::vector<ModuleText> files;
  MemoryOutput output(files);
  std::vector<UnreadModule> unread;
  if (!reader.read(source))
    return platform::utf16ToUtf8(reader.errorText());
  OutputWriter writer(reader);
  if (!writer.writeModuleFiles(output, unread))
    return platform::utf16ToUtf8(writer.errorText());
  return dumpFiles(files, unread);
}

}  // namespace tarvik
