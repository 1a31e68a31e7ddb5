// A folder listed by readdir, whose entry types spare a look at each entry on most file systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/folder_listing.h"

namespace platform {
namespace {

FolderEntry::Kind kindOf(int mode) {
  if (S_ISREG(mode))
    return FolderEntry::Kind::kFile;
  return S_ISDIR(mode) ? FolderEntry::Kind::kFolder : FolderEntry::Kind::kOther;
}

// The kind from the entry's type, or where the file system tells none from a look at the entry
// itself, links not followed.
FolderEntry::Kind kindOf(DIR* folder, const dirent& entry) {
  switch (entry.d_type) {
  case DT_REG:
    return FolderEntry::Kind::kFile;
  case DT_DIR:
    return FolderEntry::Kind::kFolder;
  case DT_UNKNOWN:
    break;
  default:
    return FolderEntry::Kind::kOther;
  }
  struct stat status;
  if (fstatat(dirfd(folder), entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
    return FolderEntry::Kind::kOther;
  return kindOf(status.st_mode);
}

bool isDots(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

bool listFolder(TextView folder, std::vector<FolderEntry>& entries) {
  if (folder.find(u'\0') != TextView::npos) {
    errno = EINVAL;
    return false;
  }
  DIR* const listing = opendir(pathToBytes(folder).c_str());
  if (!listing)
    return false;
  errno = 0;
  while (const dirent* entry = readdir(listing)) {
    if (!isDots(entry->d_name))
      entries.push_back({pathFromBytes(entry->d_name), kindOf(listing, *entry)});
    errno = 0;
  }
  const int failure = errno;
  closedir(listing);
  errno = failure;
  return failure == 0;
}

}  // namespace platform
