// Output files in a folder on disk.
#include "reader/output_files.h"

#include <cerrno>

#include "platform/file.h"
#include "reader/path_rules.h"

namespace tarvik {

// The separator is added whatever the folder ends with: "out" and "a.txt" give "out/a.txt" where
// the separator is "/".
bool FolderOutput::begin(platform::TextView fileName, platform::ErrorText& error) {
  platform::Text path = folder_;
  path.push_back(kPathSeparator);
  path.append(fileName);
  if (file_.open(path))
    return true;
  error.assign(platform::errorDescription(errno));
  return false;
}

// Writes return no result, so this is the caller's last chance to learn of a failure.
bool FolderOutput::end(platform::ErrorText& error) {
  if (file_.commit())
    return true;
  error.assign(platform::errorDescription(errno));
  return false;
}

}  // namespace tarvik
