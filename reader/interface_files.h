// The output files: one module-like text per interface name that makes calls.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/error_text.h"
#include "reader/interface_calls.h"
#include "reader/metadata_lists.h"
#include "reader/output_files.h"
#include "reader/output_names.h"

namespace tarvik {

/// What writing the interface files produced.
struct InterfaceFilesWritten {
  /// One per listing of an interface whose name has calls: two interfaces of one name both
  /// count, as both used to open the file they share.
  uint32_t filesCreated = 0;
  std::vector<RenamedFile> renamed;
};

/// Writes, for each interface name with calls, in the order of its first place in the list, the
/// file "Интерфейс.<name>.Модуль.txt": the byte-order mark, then the calls of every listing of
/// that name in list order, each "<module>.<procedure>();" and CR LF. `calls` holds the call
/// lines of each interface object. Streams what it writes; false with the message in `error`.
bool writeInterfaceFiles(const ObjectList& interfaces, const std::vector<CallLines>& calls,
                         const ObjectList& modules, OutputFiles& output,
                         InterfaceFilesWritten& written, platform::ErrorText& error);

}  // namespace tarvik
