// Source listings: the modules sorted by identity, each text with its line ends made LF.
#include "configuration/sources/source_listing.h"

#include <algorithm>

#include "platform/file_contents.h"

namespace brenn::configuration {
namespace {

// Builds the listing in two passes: the first sorts pointers to the modules by name, the second
// appends a heading and a body for each. The pointers lead into the caller's sources, which must
// not change meanwhile. On failure the text appended so far stays in `listing`.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// `text` appended with LF line ends, without its byte-order mark, ending in a line end.
void appendText(std::string_view text, std::string& listing) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      continue;
    listing += text[i];
  }
  if (!text.empty() && text.back() != '\n')
    listing += '\n';
}

}  // namespace

bool sourceListing(const ModuleSources& sources, std::string& listing, std::string& error) {
  std::vector<std::pair<std::string, const SourceModule*>> order;
  for (const SourceModule& module : sources.modules)
    order.emplace_back(platform::utf16ToUtf8(module.identity.name()), &module);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    // Files of no kind can share a name, and std::sort keeps no order among equals, so the path
    // decides between them.
    return a.first != b.first ? a.first < b.first : a.second->path < b.second->path;
  });
  for (const auto& [name, module] : order) {
    listing += "==== " + name + "\n";
    // Tested first because such a module has no bytes, and its path points inside the container,
    // where no file could be opened.
    if (!module->unreadReason.empty()) {
      listing += "(not read: " + platform::utf16ToUtf8(module->unreadReason) + ")\n";
      continue;
    }
    if (module->bytes) {
      appendText(*module->bytes, listing);
      continue;
    }
    std::string bytes;
    platform::ErrorText failure;
    if (!platform::readFileContents(platform::pathFromBytes(module->path), bytes, failure)) {
      error = module->path + ": " + platform::utf16ToUtf8(failure.text());
      return false;
    }
    appendText(bytes, listing);
  }
  return true;
}

}  // namespace brenn::configuration
