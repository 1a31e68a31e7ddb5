// Workspace cache files: the folder's last name, with what no file name may hold replaced, and a
// digest of its path.
#include "configuration/analysis/summary_cache_folder.h"

#include "analyzer/digest.h"
#include "platform/text.h"
#include "platform/user_cache_folder.h"

namespace brenn::configuration {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The workspace folder's own name, with the characters file systems refuse as "_".
std::string lastName(const std::string& path) {
  size_t end = path.size();
  while (end > 0 && isSeparator(path[end - 1]))
    --end;
  size_t begin = end;
  while (begin > 0 && !isSeparator(path[begin - 1]))
    --begin;
  std::string name = path.substr(begin, end - begin);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view(":*?\"<>|").find(c) != std::string_view::npos)
      c = '_';
  }
  return name.empty() ? "workspace" : name;
}

}  // namespace

std::string workspaceCacheFile(const std::string& folder, const std::string& workspaceRoot) {
  const std::string base =
      folder.empty() ? platform::pathToBytes(platform::userCacheFolder()) : folder;
  if (base.empty())
    return {};
  size_t rootLength = workspaceRoot.size();
  while (rootLength > 1 && isSeparator(workspaceRoot[rootLength - 1]))
    --rootLength;
  const std::string digest =
      platform::utf16ToUtf8(bytesDigest(workspaceRoot.substr(0, rootLength)));
  const std::string separator = isSeparator(base.back()) ? "" : "/";
  return base + separator + lastName(workspaceRoot) + "-" + digest.substr(0, 8) +
         digest.substr(9, 4) + ".index";
}

}  // namespace brenn::configuration
