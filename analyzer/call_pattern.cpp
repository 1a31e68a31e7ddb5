// Matching call patterns against the significant lexems of a module.
#include "analyzer/call_pattern.h"

#include "analyzer/lexer.h"
#include "analyzer/name_list.h"

namespace brenn {

namespace {

bool isDelimiter(const Lexer& lexer, const Lexem& lexem, char16_t symbol) {
  return lexem.kind == LexemKind::Delimiter && lexer.textOf(lexem)[0] == symbol;
}

// `word` is the key of the lexem's text, or null to make one.
bool accepts(const PatternElement& element, const Lexer& lexer, const Lexem& lexem,
             const NameKey* word) {
  switch (element.kind) {
  case PatternKind::Symbol:
    return isDelimiter(lexer, lexem, element.symbol);
  case PatternKind::NotSymbol:
    return !isDelimiter(lexer, lexem, element.symbol);
  case PatternKind::ListedWord:
    return lexem.kind == LexemKind::Word &&
           (word ? element.list->contains(*word) : element.list->contains(lexer.textOf(lexem)));
  case PatternKind::AnyWord:
    return lexem.kind == LexemKind::Word;
  case PatternKind::AnyString:
    return lexem.kind == LexemKind::StringLiteral;
  }
  return false;
}

}  // namespace

bool CallPattern::matches(const Lexer& lexer, int32_t start, const NameKey* startWord) {
  const int32_t count = lexer.count();
  int32_t at = start;
  for (PatternElement& element : elements_) {
    const Lexem* lexem = lexer.lexemAt(at);
    if (!lexem) {
      if (element.kind != PatternKind::NotSymbol) {
        return false;
      }
      // The end of the text: recorded as the index past the last lexem, so whoever looks
      // at what follows the match finds nothing there.
      element.matchedLexem = count;
      continue;
    }
    if (!accepts(element, lexer, *lexem, at == start ? startWord : nullptr)) {
      return false;
    }
    element.matchedLexem = at;
    at = lexer.nextSignificant(at, count);
  }
  return true;
}

platform::Text CallPattern::matchedText(const Lexer& lexer) const {
  platform::Text text;
  for (const PatternElement& element : elements_) {
    const Lexem* lexem = lexer.lexemAt(element.matchedLexem);
    if (element.kind == PatternKind::NotSymbol || !lexem) {
      continue;
    }
    TextView part = lexer.textOf(*lexem);
    if (part[0] != u'(') {
      text.append(part);
    }
  }
  return text;
}

}  // namespace brenn
