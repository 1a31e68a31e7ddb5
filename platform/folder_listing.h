// The entries of one folder from one look at the folder, with no look at each entry.
#pragma once

#include <vector>

#include "platform/text.h"

namespace platform {

/// One entry of a folder: its name and what it is, as the listing tells it.
struct FolderEntry {
  enum class Kind {
    kFile,    // a regular file, not a link to one
    kFolder,  // a folder, not a link to one
    kOther,   // a link, a device, a pipe, ...
  };
  Text name;
  Kind kind;
};

/// Appends the entries of `folder` but "." and ".." to `entries`, in the order the system lists
/// them; false with errno set when the folder cannot be listed.
bool listFolder(TextView folder, std::vector<FolderEntry>& entries);

}  // namespace platform
