// The system names files by UTF-16 units, which are the path text's own.
#include "platform/file_system_path.h"
#include "platform/wide_text.h"

namespace platform {

std::filesystem::path fileSystemPath(TextView path) { return toWide(path); }

Text pathText(const std::filesystem::path& path) { return fromWide(path.native()); }

}  // namespace platform
