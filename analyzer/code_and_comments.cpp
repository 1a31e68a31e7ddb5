// The code and comment texts: one pass over the lexems, each lexem's text added to one of them.
#include "analyzer/code_and_comments.h"

#include <algorithm>
#include <initializer_list>

#include "analyzer/lexer.h"
#include "analyzer/name_hash.h"

namespace brenn {
namespace {

using platform::Text;
using platform::TextView;

bool isBlank(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\r'; }

TextView trimmed(TextView text) {
  const size_t first = text.find_first_not_of(u" \t\r\n");
  if (first == TextView::npos)
    return {};
  return text.substr(first, text.find_last_not_of(u" \t\r\n") - first + 1);
}

char16_t* append(TextView text, char16_t* out) { return std::copy(text.begin(), text.end(), out); }

// A string with CR LF as LF and without the blanks that open a continuation line before its "|",
// written at `out`; returns its end.
char16_t* addString(TextView string, char16_t* out) {
  for (size_t i = 0; i < string.size(); ++i) {
    const char16_t unit = string[i];
    if (unit == u'\r' && i + 1 < string.size() && string[i + 1] == u'\n')
      continue;
    *out++ = unit;
    if (unit != u'\n')
      continue;
    size_t next = i + 1;
    while (next < string.size() && isBlank(string[next]))
      ++next;
    if (next < string.size() && string[next] == u'|')
      i = next - 1;
  }
  return out;
}

// Each line of the comment run or region line `text` trimmed, followed by a line feed.
void addCommentLines(TextView text, Text& out) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find(u'\n', begin);
    if (end == TextView::npos)
      end = text.size();
    const TextView line = trimmed(text.substr(begin, end - begin));
    if (!line.empty()) {
      out += line;
      out += u'\n';
    }
    begin = end + 1;
  }
}

}  // namespace

bool isRegionLine(TextView line) {
  size_t word = line.find_first_not_of(u"# \t");
  if (line.empty() || line[0] != u'#' || word == TextView::npos)
    return false;
  size_t end = word;
  while (end < line.size() && !isBlank(line[end]) && line[end] != u'\n')
    ++end;
  const TextView name = line.substr(word, end - word);
  for (TextView region : {u"Область", u"Region", u"КонецОбласти", u"EndRegion"}) {
    if (sameName(name, region))
      return true;
  }
  return false;
}

CodeAndComments::CodeAndComments(const Lexer& lexer)
    : count_(lexer.count()),
      // No lexem's code is longer than its text.
      code_(new char16_t[lexer.moduleText().size() + count_]) {
  codeStarts_.reserve(count_ + 1);
  commentStarts_.reserve(count_ + 1);
  const TextView module = lexer.moduleText();
  char16_t* const first = code_.get();
  char16_t* code = first;
  size_t previousEnd = 0;
  for (const Lexem& lexem : lexer.lexems()) {
    codeStarts_.push_back(static_cast<uint32_t>(code - first));
    commentStarts_.push_back(static_cast<uint32_t>(comments_.size()));
    // The lexer drops the comments right before a compilation directive line; they are read
    // from the text before it, and go with it.
    const TextView gap = module.substr(previousEnd, lexem.begin - previousEnd);
    if (gap.find(u"//") != TextView::npos)
      addCommentLines(gap, comments_);
    previousEnd = lexem.end;
    const TextView text = lexer.textOf(lexem);
    switch (lexem.kind) {
    case LexemKind::Comment:
      addCommentLines(text, comments_);
      continue;
    case LexemKind::PreprocessorLine:
      if (isRegionLine(text)) {
        addCommentLines(text, comments_);
        continue;
      }
      code = append(trimmed(text), code);
      break;
    case LexemKind::Directive82Line:
      code = append(trimmed(text), code);
      break;
    case LexemKind::StringLiteral:
      code = addString(text, code);
      break;
    case LexemKind::Delimiter:
      *code++ = static_cast<char16_t>(lexem.delimiter);
      break;
    case LexemKind::Word:
      code = append(text, code);
      break;
    }
    *code++ = u' ';
  }
  codeSize_ = static_cast<size_t>(code - first);
  codeStarts_.push_back(static_cast<uint32_t>(codeSize_));
  commentStarts_.push_back(static_cast<uint32_t>(comments_.size()));
}

TextView CodeAndComments::stretch(TextView text, const std::vector<uint32_t>& starts, int32_t first,
                                  int32_t last) {
  if (first > last)
    return {};
  return text.substr(starts[first], starts[last + 1] - starts[first]);
}

JoinedStretch CodeAndComments::code(int32_t first, int32_t last, int32_t skip) const {
  first = std::max(first, 0);
  last = std::min(last, count_ - 1);
  const TextView code(code_.get(), codeSize_);
  if (skip < first || skip > last)
    return {stretch(code, codeStarts_, first, last), TextView()};
  return {stretch(code, codeStarts_, first, skip - 1), stretch(code, codeStarts_, skip + 1, last)};
}

TextView CodeAndComments::comments(int32_t first, int32_t last) const {
  return stretch(comments_, commentStarts_, std::max(first, 0), std::min(last, count_ - 1));
}

}  // namespace brenn
