// A call pattern: a sequence of elements matched against significant lexems.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace brenn {

class Lexer;
class NameKey;
class NameList;

enum class PatternKind : int32_t {
  Symbol = 0,
  NotSymbol = 1,
  ListedWord = 2,
  AnyWord = 3,
  AnyString = 4,
};

struct PatternElement {
  PatternKind kind;
  /// The delimiter character of Symbol and NotSymbol.
  char16_t symbol = 0;
  /// The list of ListedWord; it belongs to the same LanguageTables.
  const NameList* list = nullptr;
  /// Lexem this element accepted in the latest match.
  int32_t matchedLexem = -1;
};

class CallPattern {
 public:
  void addSymbol(char16_t symbol) { elements_.push_back({PatternKind::Symbol, symbol}); }
  void addNotSymbol(char16_t symbol) { elements_.push_back({PatternKind::NotSymbol, symbol}); }
  void addListedWord(const NameList& list) {
    elements_.push_back({PatternKind::ListedWord, 0, &list});
  }
  void addAnyWord() { elements_.push_back({PatternKind::AnyWord}); }
  void addAnyString() { elements_.push_back({PatternKind::AnyString}); }

  /// Walks the elements over the significant lexems from `start`, recording matchedLexem;
  /// `startWord`, when given, is the key of the word at `start`.
  bool matches(const Lexer& lexer, int32_t start, const NameKey* startWord = nullptr);
  /// Concatenated text of the last successful match (NotSymbol elements and lexems that
  /// begin with "(" left out).
  platform::Text matchedText(const Lexer& lexer) const;

  const std::vector<PatternElement>& elements() const { return elements_; }
  int32_t matchedLexem(size_t element) const { return elements_[element].matchedLexem; }

 private:
  std::vector<PatternElement> elements_;
};

}  // namespace brenn
