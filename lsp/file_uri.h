// The file: URIs the protocol names documents and folders by, to and from the paths of the module
// sources.
#pragma once

#include <string>
#include <string_view>

namespace lsp {

/// "file:///a/b%20c" for "/a/b c" and "file:///C:/a" for "C:\\a" on Windows: the system's
/// separator as "/", every other byte but the unreserved ones percent-encoded.
std::string fileUri(std::string_view path);

/// The path of a file: URI, its escapes decoded and "/" as the system's separator ("C:\\a" for
/// "file:///C:/a" on Windows); false for another scheme or a broken escape.
bool pathOfUri(std::string_view uri, std::string& path);

}  // namespace lsp
