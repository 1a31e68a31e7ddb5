// The file: URIs the protocol names documents and folders by, to and from the paths of the module
// sources.
#pragma once

#include <string>
#include <string_view>

namespace lsp {

/// "file:///a/b%20c" for "/a/b c": every byte but the unreserved ones and "/" percent-encoded.
std::string fileUri(std::string_view path);

/// The path of a file: URI, its escapes decoded; false for another scheme or a broken escape.
bool pathOfUri(std::string_view uri, std::string& path);

}  // namespace lsp
