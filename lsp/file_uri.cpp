// File URIs: RFC 3986's percent-encoding over the path's bytes.
#include "lsp/file_uri.h"

#include <algorithm>
#include <filesystem>

namespace lsp {
namespace {

constexpr std::string_view kScheme = "file://";
// The system's own separator: a URI's "/" becomes it, and it becomes "/" in a URI.
constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// "C:..." names a drive: its URI path is "/C:...".
bool startsWithDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

// The bytes a URI's path keeps as they are: RFC 3986's unreserved ones, "/" and the ":" of a
// drive, which paths may hold.
bool keptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/' || c == ':';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string fileUri(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri(kScheme);
  if (startsWithDrive(path))
    uri += '/';
  for (char c : path) {
    if (c == kSeparator)
      c = '/';
    const auto byte = static_cast<unsigned char>(c);
    if (keptAsIs(byte)) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

bool pathOfUri(std::string_view uri, std::string& path) {
  if (uri.substr(0, kScheme.size()) != kScheme)
    return false;
  uri.remove_prefix(kScheme.size());
  // "file://host/path": only the local host, named or not, is a path of this machine.
  const size_t slash = uri.find('/');
  if (slash == uri.npos || (slash != 0 && uri.substr(0, slash) != "localhost"))
    return false;
  uri.remove_prefix(slash);
  path.clear();
  for (size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] != '%') {
      path += uri[i];
      continue;
    }
    const int high = i + 2 < uri.size() ? hexValue(uri[i + 1]) : -1;
    const int low = high >= 0 ? hexValue(uri[i + 2]) : -1;
    if (low < 0)
      return false;
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (path.size() > 1 && startsWithDrive(std::string_view(path).substr(1)))
    path.erase(0, 1);
  std::replace(path.begin(), path.end(), '/', kSeparator);
  return true;
}

}  // namespace lsp
