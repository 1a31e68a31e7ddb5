// Path lists: the file's or the standard input's bytes, cut at line ends.
#include "configuration/sources/path_lists.h"

#include <iostream>
#include <iterator>

#include "platform/file_contents.h"
#include "platform/text.h"

namespace brenn::configuration {

// Turns a list into strings in two steps: readList fetches the raw bytes and listLines cuts them,
// leaving spaces and the meaning of each line alone.
bool readList(const std::string& path, std::string& text, std::string& error) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  platform::ErrorText failure;
  if (platform::readFileContents(platform::pathFromBytes(path), text, failure,
                                 platform::kAnyLength))
    return true;
  error = path + ": " + platform::utf16ToUtf8(failure.text());
  return false;
}

std::vector<std::string> listLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    // The CR goes before the test for emptiness, so a blank CRLF line is skipped too: "a\r\n\r\n"
    // gives just "a".
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!line.empty())
      lines.emplace_back(line);
    // After a last line without a line end this passes the size, which ends the loop.
    begin = end + 1;
  }
  return lines;
}

}  // namespace brenn::configuration
