// The layout-free text: one pass over the lexems into one buffer.
#include "config/layout_free_text.h"

#include <algorithm>
#include <cstring>

#include "analyzer/lexer.h"

namespace brenn::config {
namespace {

// The first CR of `text` from unit `from` on, or npos. The bytes are searched for the byte 0x0D
// with memchr, which is much faster than a loop over the units; a unit holding that byte is not
// always a CR, so each find is checked.
size_t findCarriageReturn(TextView text, size_t from) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = 2 * text.size();
  for (size_t at = 2 * from; at < size;) {
    const auto* found = static_cast<const unsigned char*>(std::memchr(bytes + at, 0x0D, size - at));
    if (!found)
      break;
    const size_t unit = (found - bytes) / 2;
    if (text[unit] == u'\r')
      return unit;
    at = found - bytes + 1;
  }
  return TextView::npos;
}

// Copies the units of `text` to `out` with CR LF as LF; returns the end of the copy.
char16_t* copyWithoutCarriageReturns(TextView text, char16_t* out) {
  size_t copied = 0;
  for (size_t cr = findCarriageReturn(text, 0); cr != TextView::npos;
       cr = findCarriageReturn(text, cr + 1)) {
    if (cr + 1 < text.size() && text[cr + 1] == u'\n') {
      out = std::copy(text.begin() + copied, text.begin() + cr, out);
      copied = cr + 1;
    }
  }
  return std::copy(text.begin() + copied, text.end(), out);
}

// Words are copied kWordChunk units at a time, which may copy up to kWordChunk - 1 units of the
// module after the word: short copies of a fixed size cost less than a call that copies exactly.
constexpr size_t kWordChunk = 8;

// Copies the lexem's layout-free text to `out`; returns the end of the copy, after which up to
// kWordChunk - 1 units may have been overwritten. Words and delimiters end at white space, so
// only the other kinds can hold a line break.
char16_t* copyLayoutFree(const Lexem& lexem, TextView module, char16_t* out) {
  const char16_t* const text = module.data() + lexem.begin;
  const size_t length = lexem.end - lexem.begin;
  switch (lexem.kind) {
  case LexemKind::Delimiter:
    *out = *text;
    return out + 1;
  case LexemKind::Word:
    // The chunks must not read past the module's end.
    if (static_cast<size_t>(lexem.end) + kWordChunk <= module.size()) {
      for (size_t copied = 0; copied < length; copied += kWordChunk)
        std::memcpy(out + copied, text + copied, kWordChunk * sizeof(char16_t));
      return out + length;
    }
    return std::copy(text, text + length, out);
  case LexemKind::Comment: {
    const TextView comment(text, length);
    const size_t last = comment.find_last_not_of(u" \t\r\n");
    return copyWithoutCarriageReturns(comment.substr(0, last == TextView::npos ? 0 : last + 1),
                                      out);
  }
  default:
    return copyWithoutCarriageReturns(TextView(text, length), out);
  }
}

}  // namespace

LayoutFreeText::LayoutFreeText(const Lexer& lexer)
    : count_(lexer.count()), starts_(new const char16_t*[count_ + 1]) {
  // The lexems are disjoint stretches of the module text, so their texts with a space after each
  // take at most one unit more a lexem than the module; the last word's chunks may overrun.
  const TextView module = lexer.moduleText();
  text_.reset(new char16_t[module.size() + count_ + kWordChunk]);
  char16_t* out = text_.get();
  const char16_t** start = starts_.get();
  for (const Lexem& lexem : lexer.lexems()) {
    *start++ = out;
    out = copyLayoutFree(lexem, module, out);
    *out++ = u' ';
  }
  *start = out;
}

JoinedStretch LayoutFreeText::lexems(int32_t first, int32_t last, int32_t skip) const {
  first = std::max(first, 0);
  last = std::min(last, count_ - 1);
  if (first > last)
    return {};
  auto range = [&](int32_t from, int32_t to) {
    return TextView(startOf(from), startOf(to + 1) - startOf(from));
  };
  if (skip < first || skip > last)
    return {range(first, last), TextView()};
  return {range(first, skip - 1), range(skip + 1, last)};
}

}  // namespace brenn::config
