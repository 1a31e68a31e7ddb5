// Text edits: the line found by its ends, then the column walked a character at a time.
#include "lsp/text_edits.h"

#include <algorithm>

namespace lsp {
namespace {

// The bytes a UTF-8 sequence takes from its first byte; a stray byte counts as one.
size_t sequenceLength(unsigned char first) {
  return first < 0xC0 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
}

}  // namespace

size_t offsetOfPosition(std::string_view text, int32_t line, int32_t character,
                        PositionEncoding encoding) {
  size_t at = 0;
  for (int32_t passed = 0; passed < line; ++passed) {
    const size_t end = text.find_first_of("\r\n", at);
    if (end == text.npos)
      return text.size();
    at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  int32_t units = 0;
  while (at < text.size() && units < character && text[at] != '\r' && text[at] != '\n') {
    const size_t length =
        std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
    // Outside the basic plane a character is two UTF-16 units.
    units +=
        encoding == PositionEncoding::Utf8 ? static_cast<int32_t>(length) : (length == 4 ? 2 : 1);
    at += length;
  }
  return at;
}

void replaceRange(std::string& text, int32_t startLine, int32_t startCharacter, int32_t endLine,
                  int32_t endCharacter, std::string_view replacement, PositionEncoding encoding) {
  const size_t start = offsetOfPosition(text, startLine, startCharacter, encoding);
  const size_t end = std::max(start, offsetOfPosition(text, endLine, endCharacter, encoding));
  text.replace(start, end - start, replacement);
}

}  // namespace lsp
