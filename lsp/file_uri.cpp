// File URIs: RFC 3986's percent-encoding over the path's bytes.
#include "lsp/file_uri.h"

namespace lsp {
namespace {

constexpr std::string_view kScheme = "file://";

bool isUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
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
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (isUnreserved(byte)) {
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
  return true;
}

}  // namespace lsp
