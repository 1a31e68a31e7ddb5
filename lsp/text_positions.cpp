// Text positions: line starts found once, columns counted from the line's start when asked.
#include "lsp/text_positions.h"

#include <algorithm>

namespace lsp {
namespace {

// Turns byte offsets into protocol places by two tables of line starts, filled in one pass over
// the text. The protocol's table also breaks at a lone "\r", the analyzer's only at "\n", so an
// analyzer line is first turned into a byte offset and that offset into a place. Columns are
// counted from the line's start at each call, in both units together.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool TextSpan::holds(int32_t line, int32_t column, PositionEncoding encoding) const {
  if (line < start.line || line > end.line)
    return false;
  if (line == start.line && column < start.column(encoding))
    return false;
  return line != end.line || column <= end.column(encoding);
}

// Both tables get a first entry even for an empty text, and the lookups rely on it. In "a\r\nb\rc"
// the protocol lines start at 0, 3 and 5, the analyzer's at 0 and 3.
LineTable::LineTable(std::string_view bytes) : bytes_(bytes) {
  const uint32_t first = bytes.substr(0, 3) == kByteOrderMark ? 3 : 0;
  lineStarts_.push_back(first);
  analyzerStarts_.push_back(first);
  for (size_t i = first; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      lineStarts_.push_back(static_cast<uint32_t>(i + 1));
      analyzerStarts_.push_back(static_cast<uint32_t>(i + 1));
    } else if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) {
      lineStarts_.push_back(static_cast<uint32_t>(i + 1));
    }
  }
}

size_t LineTable::analyzerLineOffset(int32_t line) const {
  if (line < 1)
    return analyzerStarts_.front();
  if (static_cast<size_t>(line) > analyzerStarts_.size())
    return bytes_.size();
  return analyzerStarts_[line - 1];
}

std::string_view LineTable::analyzerLine(int32_t line) const {
  if (line < 1 || static_cast<size_t>(line) > analyzerStarts_.size())
    return {};
  const size_t start = analyzerStarts_[line - 1];
  size_t end = static_cast<size_t>(line) < analyzerStarts_.size() ? analyzerStarts_[line] - 1
                                                                  : bytes_.size();
  if (end > start && bytes_[end - 1] == '\r')
    --end;
  return bytes_.substr(start, end - start);
}

TextPlace LineTable::placeOf(size_t offset) const {
  offset = std::min(offset, bytes_.size());
  const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  const size_t line = after == lineStarts_.begin() ? 0 : after - lineStarts_.begin() - 1;
  const size_t start = lineStarts_[line];
  TextPlace place;
  place.line = static_cast<int32_t>(line);
  place.utf8 = static_cast<int32_t>(offset > start ? offset - start : 0);
  for (size_t i = start; i < offset; ++i) {
    const auto byte = static_cast<unsigned char>(bytes_[i]);
    // Only first bytes count; one from 0xF0 up begins a four-byte character, a surrogate pair in
    // UTF-16.
    if (!isContinuation(byte))
      place.utf16 += byte >= 0xF0 ? 2 : 1;
  }
  return place;
}

size_t LineTable::lineEndOffset(size_t line) const {
  size_t end = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] : bytes_.size();
  if (end > lineStarts_[line] && line + 1 < lineStarts_.size()) {
    // The byte before the next line's start is always a line end; "\r\n" takes a second step back.
    --end;
    if (bytes_[end] == '\n' && end > lineStarts_[line] && bytes_[end - 1] == '\r')
      --end;
  }
  return end;
}

TextPlace LineTable::lineEnd(int32_t line) const {
  // lineCount() is at least 1, so the bounds are valid; with four lines, 99 becomes 3.
  const size_t clamped = std::clamp<int32_t>(line, 0, lineCount() - 1);
  return placeOf(lineEndOffset(clamped));
}

}  // namespace lsp
