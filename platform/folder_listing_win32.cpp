// A folder listed by FindFirstFileExW, which tells each entry's attributes with its name. Under
// Wine a listing costs five requests to its server whatever the folder holds; a look at each entry
// would add path conversions and stat calls of its own.
#include <errno.h>
#include <windows.h>

#include "platform/error_number_win32.h"
#include "platform/folder_listing.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

FolderEntry::Kind kindOf(DWORD attributes) {
  // Links and junctions are reparse points, whatever they lead to.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return FolderEntry::Kind::kOther;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    return FolderEntry::Kind::kFolder;
  return attributes & FILE_ATTRIBUTE_DEVICE ? FolderEntry::Kind::kOther : FolderEntry::Kind::kFile;
}

bool isDots(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

}  // namespace

bool listFolder(TextView folder, std::vector<FolderEntry>& entries) {
  if (folder.find(u'\0') != TextView::npos) {
    errno = EINVAL;
    return false;
  }
  std::wstring pattern = toWide(folder);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
    pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  // The short names are not asked for; the large fetch takes a big folder in few calls.
  const HANDLE listing =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                       FIND_FIRST_EX_LARGE_FETCH);
  if (listing == INVALID_HANDLE_VALUE) {
    const DWORD failure = GetLastError();
    // Only a drive's root can hold no entry at all, not even "." and "..".
    if (failure == ERROR_FILE_NOT_FOUND)
      return true;
    errno = errorNumberOf(failure);
    return false;
  }
  do {
    if (!isDots(entry.cFileName))
      entries.push_back({fromWide(entry.cFileName), kindOf(entry.dwFileAttributes)});
  } while (FindNextFileW(listing, &entry));
  const DWORD failure = GetLastError();
  FindClose(listing);
  if (failure == ERROR_NO_MORE_FILES)
    return true;
  errno = errorNumberOf(failure);
  return false;
}

}  // namespace platform
