// The output files: one module-like text per interface that makes calls.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/error_text.h"
#include "platform/text.h"
#include "reader/interface_calls.h"
#include "reader/metadata_lists.h"

namespace tarvik {

/// An interface name as it may stand in a file name: path separators and control characters
/// (and ":" on Windows) become "_", so no name leads out of the output folder.
platform::Text safeFileNamePart(platform::TextView name);

/// "<folder><separator>Интерфейс.<name>.Модуль.txt", the folder exactly as given.
platform::Text interfaceFilePath(platform::TextView outputDir, platform::TextView interfaceName);

/// Writes, for each interface in list order, the calls of every interface of its name (so two
/// interfaces of one name both write the same complete file); counts each file opened in
/// `filesCreated`. On failure `error` holds the runtime's description of the error.
bool writeInterfaceFiles(platform::TextView outputDir, const std::vector<ObjectRef>& interfaces,
                         const std::vector<InterfaceCall>& calls, uint32_t& filesCreated,
                         platform::ErrorText& error);

}  // namespace tarvik
