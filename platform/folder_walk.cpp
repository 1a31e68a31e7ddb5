// The walk goes down one level of folders at a time: the folders of a level are listed side by
// side, each index by the next free thread (forEachIndex), and their subfolders make the next
// level. A listing waits mostly on the system (under Wine, on round trips to its server), so a
// few threads overlap those waits; the threads share nothing but the index counter.
#include "platform/folder_walk.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/folder_listing.h"
#include "platform/parallel_for.h"

namespace platform {
namespace {

constexpr char16_t kSeparator = static_cast<char16_t>(std::filesystem::path::preferred_separator);

// What the listing of one folder of a level found, by its path below the folder walked.
struct LevelListing {
  std::vector<Text> files;
  std::vector<Text> folders;
  int errorNumber = 0;
};

Text joined(TextView below, TextView name) {
  Text path(below);
  if (!path.empty())
    path += kSeparator;
  path += name;
  return path;
}

void listBelow(TextView folder, TextView below, LevelListing& listing) {
  Text path(folder);
  if (!below.empty()) {
    if (!path.empty() && path.back() != kSeparator && path.back() != u'/')
      path += kSeparator;
    path += below;
  }
  std::vector<FolderEntry> entries;
  if (!listFolder(path, entries)) {
    listing.errorNumber = errno;
    return;
  }
  for (FolderEntry& entry : entries) {
    if (entry.kind == FolderEntry::Kind::kFile)
      listing.files.push_back(joined(below, entry.name));
    else if (entry.kind == FolderEntry::Kind::kFolder)
      listing.folders.push_back(joined(below, entry.name));
  }
}

}  // namespace

bool findFiles(TextView folder, unsigned threads, std::vector<Text>& files) {
  std::vector<Text> found;
  // The folders of the level, by their paths below `folder` (the folder itself is "").
  std::vector<Text> level(1);
  while (!level.empty()) {
    std::vector<LevelListing> listings(level.size());
    forEachIndex(level.size(), std::max(threads, 1u),
                 [&](size_t index) { listBelow(folder, level[index], listings[index]); });
    std::vector<Text> next;
    for (LevelListing& listing : listings) {
      if (listing.errorNumber) {
        errno = listing.errorNumber;
        return false;
      }
      found.insert(found.end(), std::make_move_iterator(listing.files.begin()),
                   std::make_move_iterator(listing.files.end()));
      next.insert(next.end(), std::make_move_iterator(listing.folders.begin()),
                  std::make_move_iterator(listing.folders.end()));
    }
    level = std::move(next);
  }
  files.insert(files.end(), std::make_move_iterator(found.begin()),
               std::make_move_iterator(found.end()));
  return true;
}

}  // namespace platform
