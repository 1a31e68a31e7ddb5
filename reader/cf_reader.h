// The reader of a ".cf" container: reads the configuration's common modules, interfaces and the
// calls between them, and writes one module-like text file per calling interface.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/error_text.h"
#include "platform/text.h"
#include "reader/byte_source.h"
#include "reader/cf_file.h"
#include "reader/entry_directory.h"
#include "reader/inflate_buffer.h"
#include "reader/interface_calls.h"
#include "reader/metadata_lists.h"

namespace tarvik {

/// One object per read: created empty, used for one read and one write, then destroyed.
class CfReader {
 public:
  /// Reads the container at `cfPath`; false: errorText() holds the message.
  bool read(platform::TextView cfPath);
  /// The same read over bytes from any source (tests read from memory); `source` must outlive
  /// the call.
  bool read(ByteSource& source);
  /// Writes the interface files into `outputDir`; only after a successful read.
  bool writeInterfaceFiles(platform::TextView outputDir);

  const platform::Text& errorText() const { return errorText_.text(); }
  uint32_t moduleCount() const { return moduleCount_; }
  uint32_t interfaceCount() const { return interfaceCount_; }
  uint32_t callCount() const { return callCount_; }
  uint32_t filesCreated() const { return filesCreated_; }

  const std::vector<ObjectRef>& moduleRefs() const { return moduleRefs_; }
  const std::vector<ObjectRef>& interfaceRefs() const { return interfaceRefs_; }
  const std::vector<InterfaceCall>& interfaceCalls() const { return interfaceCalls_; }

 private:
  template <class... Args>
  bool setError(platform::TextView format, const Args&... args) {
    return errorText_.fail(format, args...);
  }

  bool openContainer(ByteSource& source);
  bool readEntry(platform::TextView name);
  bool readMetadataLists();
  bool readModuleNames();
  bool readInterfaces();

  ByteSource* source_ = nullptr;
  CfFile file_;
  platform::ErrorText errorText_;
  uint32_t filesCreated_ = 0;
  uint32_t callCount_ = 0;
  uint32_t interfaceCount_ = 0;
  uint32_t moduleCount_ = 0;
  platform::Text metadataName_;
  EntryDirectory entries_;
  InflateBuffer inflated_;
  std::vector<ObjectRef> interfaceRefs_;
  std::vector<ObjectRef> moduleRefs_;
  std::vector<InterfaceCall> interfaceCalls_;
};

}  // namespace tarvik
