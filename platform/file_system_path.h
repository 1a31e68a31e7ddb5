// Paths between the kit's path text (pathFromBytes) and std::filesystem, so that a walk of a
// folder names the files it finds by the bytes (on Windows the UTF-16 units) they have.
#pragma once

#include <filesystem>

#include "platform/text.h"

namespace platform {

/// The std::filesystem path that names what `path` names: its bytes on POSIX systems, its
/// UTF-16 units on Windows.
std::filesystem::path fileSystemPath(TextView path);

/// The path text of `path` as it stands (the system's separators), as fileSystemPath takes it.
Text pathText(const std::filesystem::path& path);

}  // namespace platform
