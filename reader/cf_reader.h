// The reader of a ".cf" container: reads the configuration's common modules, interfaces and the
// calls between them, and each common module's source when asked; OutputWriter writes the files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/error_text.h"
#include "platform/text.h"
#include "reader/byte_source.h"
#include "reader/cf_file.h"
#include "reader/container.h"
#include "reader/inflate_buffer.h"
#include "reader/interface_calls.h"
#include "reader/metadata_lists.h"

namespace tarvik {

/// One object per read: created empty, used for one read and the writes of its files, then
/// destroyed. Memory follows the container's distinct content: an identifier listed many times is
/// read once, and module sources one at a time as they are asked for. Running out of memory
/// anywhere in the read is a failure with its message.
class CfReader {
 public:
  /// `entryCount` says how the container's entries are counted: the dialog and tarvik check the
  /// file header's count; the reads that go on to the modules' sources count by the table, as
  /// the modules' nested containers are read.
  explicit CfReader(EntryCount entryCount = EntryCount::kFromHeader) : entryCount_(entryCount) {}

  /// Reads the container at `cfPath`; false: errorText() holds the message.
  bool read(platform::TextView cfPath);
  /// The same read over bytes from any source (tests read from memory); `source` must outlive
  /// the reader.
  bool read(ByteSource& source);
  /// Reads the source of the common module `id` out of the container read, through `buffer`
  /// (made with kModuleEntryLimit); only after a successful read. False with the reason in
  /// `error`.
  bool readModuleSource(platform::TextView id, InflateBuffer& buffer, std::string& source,
                        platform::ErrorText& error);

  const platform::Text& errorText() const { return errorText_.text(); }
  uint32_t moduleCount() const { return moduleCount_; }
  uint32_t interfaceCount() const { return interfaceCount_; }
  uint32_t callCount() const { return callCount_; }

  const ObjectList& moduleRefs() const { return moduleRefs_; }
  const ObjectList& interfaceRefs() const { return interfaceRefs_; }
  /// The call lines of each interface object (ObjectList::objects() of interfaceRefs()).
  const std::vector<CallLines>& interfaceCalls() const { return interfaceCalls_; }

 private:
  template <class... Args>
  bool setError(platform::TextView format, const Args&... args) {
    return errorText_.fail(format, args...);
  }

  bool readContainer(ByteSource& source);
  bool readEntry(platform::TextView name) {
    return container_.inflateEntry(name, inflated_, errorText_);
  }
  bool readModuleNames();
  bool readInterfaces();

  EntryCount entryCount_;
  CfFile file_;
  Container container_;
  platform::ErrorText errorText_;
  uint32_t callCount_ = 0;
  uint32_t interfaceCount_ = 0;
  uint32_t moduleCount_ = 0;
  platform::Text metadataName_;
  InflateBuffer inflated_;
  ObjectList interfaceRefs_;
  ObjectList moduleRefs_;
  std::vector<CallLines> interfaceCalls_;
};

}  // namespace tarvik
