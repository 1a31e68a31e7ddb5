// The layout-free text: one pass over the lexems into one buffer.
#include "config/layout_free_text.h"

#include <algorithm>

#include "analyzer/lexer.h"

namespace brenn::config {
namespace {

// Copies the units of `text` to `out` with CR LF as LF; returns the end of the copy.
char16_t* copyWithoutCarriageReturns(TextView text, char16_t* out) {
  for (size_t lineEnd = text.find(u"\r\n"); lineEnd != TextView::npos;
       lineEnd = text.find(u"\r\n")) {
    out = std::copy_n(text.data(), lineEnd, out);
    text.remove_prefix(lineEnd + 1);
  }
  return std::copy(text.begin(), text.end(), out);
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

LayoutFreeText::LayoutFreeText(const Lexer& lexer) : starts_(lexer.count() + 1) {
  size_t capacity = 0;
  for (const Lexem& lexem : lexer.lexems())
    capacity += lexem.end - lexem.begin + 1;
  // Left uninitialised: every unit up to the end is written below.
  text_.reset(new char16_t[capacity]);
  const char16_t* const module = lexer.moduleText().data();
  char16_t* const first = text_.get();
  char16_t* out = first;
  size_t* start = starts_.data();
  for (const Lexem& lexem : lexer.lexems()) {
    *start++ = out - first;
    out = copyLayoutFree(lexem, TextView(module + lexem.begin, lexem.end - lexem.begin), out);
    *out++ = u' ';
  }
  *start = out - first;
}

JoinedStretch LayoutFreeText::lexems(int32_t first, int32_t last, int32_t skip) const {
  const int32_t count = static_cast<int32_t>(starts_.size()) - 1;
  first = std::max(first, 0);
  last = std::min(last, count - 1);
  if (first > last)
    return {};
  const TextView text(text_.get(), starts_.back());
  auto range = [&](int32_t from, int32_t to) {
    return text.substr(startOf(from), startOf(to + 1) - startOf(from));
  };
  if (skip < first || skip > last)
    return {range(first, last), TextView()};
  return {range(first, skip - 1), range(skip + 1, last)};
}

}  // namespace brenn::config
