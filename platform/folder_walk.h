// The regular files under a folder, found by listing its folders on a few threads at once.
#pragma once

#include <vector>

#include "platform/text.h"

namespace platform {

/// Appends to `files` the path below `folder`, the system's separator between its folders, of
/// every regular file under `folder`, recursively and without following links, in no particular
/// order; up to `threads` folders are listed at once. False with errno set when a folder cannot
/// be listed, and then the files found are left out.
bool findFiles(TextView folder, unsigned threads, std::vector<Text>& files);

}  // namespace platform
