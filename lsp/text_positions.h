// Places in a module's text as the protocol counts them: lines that end at "\n", "\r\n" or a lone
// "\r", columns in UTF-16 or UTF-8 units, reached from the analyzer's lines, which end at "\n".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lsp {

/// The units a client counts columns in, as initialize agrees them.
enum class PositionEncoding { Utf16, Utf8 };

/// A place in both units at once, so that an answer needs no text to give either.
struct TextPlace {
  int32_t line = 0;
  int32_t utf16 = 0;
  int32_t utf8 = 0;

  int32_t column(PositionEncoding encoding) const {
    return encoding == PositionEncoding::Utf16 ? utf16 : utf8;
  }
};

struct TextSpan {
  TextPlace start;
  TextPlace end;

  /// True when the protocol position (line, column) lies in the span, its end included.
  bool holds(int32_t line, int32_t column, PositionEncoding encoding) const;
};

/// The line starts of one UTF-8 text, which must outlive the table; a leading byte-order mark is
/// no part of the first line, as editors drop it.
class LineTable {
 public:
  explicit LineTable(std::string_view bytes);

  /// The bytes of the analyzer's line `line` (1-based, counted at "\n"), without its line end;
  /// empty past the last line.
  std::string_view analyzerLine(int32_t line) const;
  /// The offset in the text of the first byte of the analyzer's line `line`.
  size_t analyzerLineOffset(int32_t line) const;
  /// The protocol place of the byte at `offset`.
  TextPlace placeOf(size_t offset) const;
  /// The end of the protocol line `line`, before its line end.
  TextPlace lineEnd(int32_t line) const;
  int32_t lineCount() const { return static_cast<int32_t>(lineStarts_.size()); }

 private:
  size_t lineEndOffset(size_t line) const;

  std::string_view bytes_;
  /// Offsets of the protocol lines' first bytes.
  std::vector<uint32_t> lineStarts_;
  /// Offsets of the analyzer's lines' first bytes.
  std::vector<uint32_t> analyzerStarts_;
};

}  // namespace lsp
