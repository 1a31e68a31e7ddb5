// The reader of a ".cf" container: reads the configuration's common modules, interfaces and the
// calls between them, and writes one module-like text file per calling interface and, on
// request, one per common module with its source.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "platform/error_text.h"
#include "platform/text.h"
#include "reader/byte_source.h"
#include "reader/cf_file.h"
#include "reader/container.h"
#include "reader/inflate_buffer.h"
#include "reader/interface_calls.h"
#include "reader/metadata_lists.h"
#include "reader/output_files.h"
#include "reader/output_names.h"

namespace tarvik {

/// One object per read: created empty, used for one read and its writes, then destroyed. Memory
/// follows the container's distinct content: an identifier listed many times is read once, and
/// the files are streamed. Running out of memory anywhere is a failure with its message.
class CfReader {
 public:
  /// Reads the container at `cfPath`; false: errorText() holds the message.
  bool read(platform::TextView cfPath);
  /// The same read over bytes from any source (tests read from memory); `source` must outlive
  /// the reader.
  bool read(ByteSource& source);
  /// Writes the interface files into `outputDir`; only after a successful read.
  bool writeInterfaceFiles(platform::TextView outputDir);
  bool writeInterfaceFiles(OutputFiles& output);
  /// Writes "ОбщийМодуль.<name>.Модуль.txt" with the source of every common module; a module
  /// whose source cannot be read gets a line in `warnings` instead and the others go on. False
  /// only when a file cannot be written.
  bool writeModuleFiles(platform::TextView outputDir, std::vector<platform::Text>& warnings);
  bool writeModuleFiles(OutputFiles& output, std::vector<platform::Text>& warnings);

  const platform::Text& errorText() const { return errorText_.text(); }
  uint32_t moduleCount() const { return moduleCount_; }
  uint32_t interfaceCount() const { return interfaceCount_; }
  uint32_t callCount() const { return callCount_; }
  uint32_t filesCreated() const { return filesCreated_; }
  /// Module files written, and whether writeModuleFiles ran at all.
  uint32_t moduleFilesCreated() const { return moduleFilesCreated_; }
  bool wroteModuleFiles() const { return wroteModuleFiles_; }
  /// Files that did not get the plain name of their object, since another file has it.
  const std::vector<RenamedFile>& renamedFiles() const { return renamed_; }

  const ObjectList& moduleRefs() const { return moduleRefs_; }
  const ObjectList& interfaceRefs() const { return interfaceRefs_; }
  /// The call lines of each interface object (ObjectList::objects() of interfaceRefs()).
  const std::vector<CallLines>& interfaceCalls() const { return interfaceCalls_; }

 private:
  template <class... Args>
  bool setError(platform::TextView format, const Args&... args) {
    return errorText_.fail(format, args...);
  }

  /// Runs `step`; running out of memory anywhere in it is a failure with its message.
  template <class Step>
  bool withinMemory(Step step) {
    try {
      return step();
    } catch (const std::bad_alloc&) {
      return setError(u"Ошибка выделения памяти");
    }
  }

  bool readContainer(ByteSource& source);
  bool readEntry(platform::TextView name) {
    return container_.inflateEntry(name, inflated_, errorText_);
  }
  bool readModuleNames();
  bool readInterfaces();
  bool writeInterfaceFilesTo(OutputFiles& output);
  bool writeModuleFilesTo(OutputFiles& output, std::vector<platform::Text>& warnings);

  CfFile file_;
  Container container_;
  platform::ErrorText errorText_;
  uint32_t filesCreated_ = 0;
  uint32_t callCount_ = 0;
  uint32_t interfaceCount_ = 0;
  uint32_t moduleCount_ = 0;
  uint32_t moduleFilesCreated_ = 0;
  bool wroteModuleFiles_ = false;
  platform::Text metadataName_;
  InflateBuffer inflated_;
  ObjectList interfaceRefs_;
  ObjectList moduleRefs_;
  std::vector<CallLines> interfaceCalls_;
  std::vector<RenamedFile> renamed_;
};

}  // namespace tarvik
