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

// Copies the lexem's layout-free text to `out`; returns the end of the copy. Words and
// delimiters end at white space, so only the other kinds can hold a line break.
char16_t* copyLayoutFree(const Lexem& lexem, TextView text, char16_t* out) {
  switch (lexem.kind) {
  case LexemKind::Delimiter:
    *out = text[0];
    return out + 1;
  case LexemKind::Word:
    return std::copy(text.begin(), text.end(), out);
  case LexemKind::Comment: {
    const size_t last = text.find_last_not_of(u" \t\r\n");
    return copyWithoutCarriageReturns(text.substr(0, last == TextView::npos ? 0 : last + 1), out);
  }
  default:
    return copyWithoutCarriageReturns(text, out);
  }
}

}  // namespace

LayoutFreeText::LayoutFreeText(const Lexer& lexer)
    : count_(lexer.count()), starts_(new size_t[count_ + 1]) {
  size_t capacity = 0;
  for (const Lexem& lexem : lexer.lexems())
    capacity += lexem.end - lexem.begin + 1;
  text_.reset(new char16_t[capacity]);
  const char16_t* const module = lexer.moduleText().data();
  char16_t* const first = text_.get();
  char16_t* out = first;
  size_t* start = starts_.get();
  for (const Lexem& lexem : lexer.lexems()) {
    *start++ = out - first;
    out = copyLayoutFree(lexem, TextView(module + lexem.begin, lexem.end - lexem.begin), out);
    *out++ = u' ';
  }
  *start = out - first;
}

JoinedStretch LayoutFreeText::lexems(int32_t first, int32_t last, int32_t skip) const {
  first = std::max(first, 0);
  last = std::min(last, count_ - 1);
  if (first > last)
    return {};
  const TextView text(text_.get(), startOf(count_));
  auto range = [&](int32_t from, int32_t to) {
    return text.substr(startOf(from), startOf(to + 1) - startOf(from));
  };
  if (skip < first || skip > last)
    return {range(first, last), TextView()};
  return {range(first, skip - 1), range(skip + 1, last)};
}

}  // namespace brenn::config
