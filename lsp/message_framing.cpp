// Message framing: the header read line by line, the content by its length.
#include "lsp/message_framing.h"

#include <charconv>

namespace lsp {
namespace {

constexpr std::string_view kLengthName = "Content-Length:";
/// More than any module text the server could be sent; a larger length is a broken header.
constexpr size_t kMaxContent = size_t{1} << 30;

// A content length as the header writes it; false for anything but a plain decimal number.
bool parseLength(std::string_view text, size_t& length) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), length);
  return failure == std::errc() && end == text.data() + text.size() && !text.empty() &&
         length <= kMaxContent;
}

}  // namespace

FrameStatus readFrame(std::istream& in, std::string& content, std::string& error) {
  std::string line;
  bool any = false;
  bool lengthGiven = false;
  bool lengthValid = false;
  size_t length = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty()) {
      if (!any)
        continue;
      break;
    }
    any = true;
    // The content of a message whose header was broken runs into the next header; the header
    // starts again where its length is named.
    std::string lower = line;
    for (char& c : lower)
      c = static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
    const size_t at = lower.find("content-length:");
    if (at != lower.npos) {
      lengthGiven = true;
      lengthValid = parseLength(std::string_view(line).substr(at + kLengthName.size()), length);
    }
  }
  if (!any)
    return FrameStatus::End;
  if (!lengthValid) {
    error = lengthGiven ? "the header's Content-Length is not a number of bytes"
                        : "the header has no Content-Length";
    return in ? FrameStatus::BadHeader : FrameStatus::End;
  }
  content.resize(length);
  in.read(content.data(), static_cast<std::streamsize>(length));
  return static_cast<size_t>(in.gcount()) == length ? FrameStatus::Message : FrameStatus::End;
}

void writeFrame(std::ostream& out, std::string_view content) {
  writeFrame(out, std::vector<std::string_view>{content});
}

void writeFrame(std::ostream& out, const std::vector<std::string_view>& parts) {
  size_t length = 0;
  for (const std::string_view part : parts)
    length += part.size();
  out << "Content-Length: " << length << "\r\n\r\n";
  for (const std::string_view part : parts)
    out.write(part.data(), static_cast<std::streamsize>(part.size()));
  out.flush();
}

}  // namespace lsp
