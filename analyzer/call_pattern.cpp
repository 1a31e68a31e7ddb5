// Matching call patterns against the significant lexems of a module.
#include "analyzer/call_pattern.h"

#include "analyzer/lexer.h"

namespace brenn {

namespace {

bool isDelimiter(const Lexem& lexem, char16_t symbol) { return lexem.delimiter == symbol; }

// `word` is the key of the lexem's text, or null to make one.
bool accepts(const PatternElement& element, const Lexer& lexer, const Lexem& lexem,
             const NameKey* word, const Vocabulary& vocabulary) {
  switch (element.kind) {
  case PatternKind::Symbol:
    return isDelimiter(lexem, element.symbol);
  case PatternKind::NotSymbol:
    return !isDelimiter(lexem, element.symbol);
  case PatternKind::ListedWord:
    return lexem.kind == LexemKind::Word &&
           (word ? vocabulary.contains(element.list, *word)
                 : vocabulary.contains(element.list, lexer.textOf(lexem)));
  case PatternKind::AnyWord:
    return lexem.kind == LexemKind::Word;
  case PatternKind::AnyString:
    return lexem.kind == LexemKind::StringLiteral;
  }
  return false;
}

}  // namespace

std::optional<PatternMatch> CallPattern::matches(const Lexer& lexer, int32_t start,
                                                 const NameKey& startWord,
                                                 const Vocabulary& vocabulary) const {
  const int32_t count = lexer.count();
  PatternMatch match(*this);
  int32_t at = start;
  for (size_t i = 0; i < size_; ++i) {
    const PatternElement& element = elements_[i];
    const Lexem* lexem = lexer.lexemAt(at);
    if (!lexem) {
      if (element.kind != PatternKind::NotSymbol)
        return std::nullopt;
      // The end of the text: recorded as the index past the last lexem, so whoever looks
      // at what follows the match finds nothing there.
      match.lexems_[i] = count;
      continue;
    }
    if (!accepts(element, lexer, *lexem, at == start ? &startWord : nullptr, vocabulary))
      return std::nullopt;
    match.lexems_[i] = at;
    at = lexer.nextSignificant(at, count);
  }
  return match;
}

platform::Text PatternMatch::text(const Lexer& lexer) const {
  // The parts are measured first, so that the text is allocated once.
  std::array<TextView, kMaxPatternElements> parts;
  size_t count = 0;
  size_t length = 0;
  for (size_t i = 0; i < pattern_->size(); ++i) {
    const Lexem* lexem = lexer.lexemAt(lexems_[i]);
    if (pattern_->element(i).kind == PatternKind::NotSymbol || !lexem)
      continue;
    const TextView part = lexer.textOf(*lexem);
    if (part[0] != u'(') {
      parts[count++] = part;
      length += part.size();
    }
  }
  platform::Text text;
  text.reserve(length);
  for (size_t i = 0; i < count; ++i)
    text.append(parts[i]);
  return text;
}

}  // namespace brenn
