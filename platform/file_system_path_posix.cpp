// The system names files by bytes: the path text goes back to the bytes it was decoded from.
#include "platform/file_system_path.h"

namespace platform {

std::filesystem::path fileSystemPath(TextView path) { return pathToBytes(path); }

Text pathText(const std::filesystem::path& path) { return pathFromBytes(path.native()); }

}  // namespace platform
