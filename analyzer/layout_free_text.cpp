// The layout-free text: one pass over the lexems into one buffer.
#include "analyzer/layout_free_text.h"

#include <algorithm>
#include <cstring>

#include "analyzer/lexer.h"
#include "platform/unit_lanes.h"

namespace brenn {
namespace {

// Lanes are passed and returned by value between inlined functions, so the passing convention
// that i686 without SSE would change is never met.
#pragma GCC diagnostic ignored "-Wpsabi"
using platform::kLaneCount;

// The number of units before the first CR among the eight at `in`; kLaneCount when there is none.
// A stretch of eight units without a CR, which most stretches of strings and comments are, is
// told by one comparison and copied whole.
size_t unitsBeforeCarriageReturn(const char16_t* in) {
  return platform::leadingLanes(platform::lanesAt(in) != '\r');
}

// Copies the units of `text` to `out` with CR LF as LF; returns the end of the copy, after which
// up to kLaneCount - 1 units may have been overwritten.
char16_t* copyWithoutCarriageReturns(TextView text, char16_t* out) {
  const char16_t* in = text.data();
  const char16_t* const end = in + text.size();
  while (in != end) {
    if (static_cast<size_t>(end - in) >= kLaneCount) {
      // All eight are copied; those up to the CR are kept.
      std::memcpy(out, in, kLaneCount * sizeof(char16_t));
      const size_t plain = unitsBeforeCarriageReturn(in);
      in += plain;
      out += plain;
      if (plain == kLaneCount)
        continue;
    }
    const char16_t unit = *in++;
    if (unit != u'\r' || in == end || *in != u'\n')
      *out++ = unit;
  }
  return out;
}

// Words are copied kChunk units at a time, which may copy units of the module after the word:
// short copies of a fixed size cost less than a call that copies exactly. A delimiter is the one
// character its lexem keeps.
constexpr size_t kChunk = 16;

// Copies a word, which ends at white space and so holds no line break, to `out`; returns the end
// of the copy, after which up to kChunk - 1 units may have been overwritten. The chunks read at
// most kChunk - 1 units past the word.
char16_t* copyInChunks(const char16_t* text, size_t length, char16_t* out) {
  std::memcpy(out, text, kChunk * sizeof(char16_t));
  for (size_t copied = kChunk; copied < length; copied += kChunk)
    std::memcpy(out + copied, text + copied, kChunk * sizeof(char16_t));
  return out + length;
}

// Copies the lexem's layout-free text to `out` without reading past it; returns the end of the
// copy, after which up to kLaneCount - 1 units may have been overwritten.
char16_t* copyLayoutFree(const Lexem& lexem, TextView module, char16_t* out) {
  const char16_t* const text = module.data() + lexem.begin;
  const size_t length = lexem.end - lexem.begin;
  switch (lexem.kind) {
  case LexemKind::Delimiter:
    *out = static_cast<char16_t>(lexem.delimiter);
    return out + 1;
  case LexemKind::Word:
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
  // take at most one unit more a lexem than the module; the last chunk may overrun.
  const TextView module = lexer.moduleText();
  text_.reset(new char16_t[module.size() + count_ + kChunk]);
  char16_t* out = text_.get();
  const char16_t** start = starts_.get();
  const Lexem* lexem = lexer.lexems().begin();
  const Lexem* const end = lexer.lexems().end();
  // The lexems whose chunks stay inside the module come first, as they end in the order they
  // stand: only the last few are not.
  const Lexem* chunked = end;
  while (chunked != lexem && chunked[-1].end + kChunk > module.size())
    --chunked;
  for (; lexem != chunked; ++lexem) {
    *start++ = out;
    if (lexem->kind == LexemKind::Delimiter)
      *out++ = static_cast<char16_t>(lexem->delimiter);
    else if (lexem->kind == LexemKind::Word)
      out = copyInChunks(module.data() + lexem->begin, lexem->end - lexem->begin, out);
    else
      out = copyLayoutFree(*lexem, module, out);
    *out++ = u' ';
  }
  for (; lexem != end; ++lexem) {
    *start++ = out;
    out = copyLayoutFree(*lexem, module, out);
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

}  // namespace brenn
