// A call pattern: a sequence of elements matched against significant lexems.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "analyzer/vocabulary.h"
#include "platform/text.h"

namespace brenn {

class Lexer;

enum class PatternKind : uint8_t {
  Symbol,
  NotSymbol,
  ListedWord,
  AnyWord,
  AnyString,
};

struct PatternElement {
  PatternKind kind;
  /// The delimiter character of Symbol and NotSymbol.
  char16_t symbol = 0;
  /// The list of ListedWord.
  WordList list = WordList::Count;
};

constexpr PatternElement symbol(char16_t c) { return {PatternKind::Symbol, c}; }
constexpr PatternElement notSymbol(char16_t c) { return {PatternKind::NotSymbol, c}; }
constexpr PatternElement listedWord(WordList list) { return {PatternKind::ListedWord, 0, list}; }
constexpr PatternElement anyWord() { return {PatternKind::AnyWord}; }
constexpr PatternElement anyString() { return {PatternKind::AnyString}; }

constexpr size_t kMaxPatternElements = 8;

class CallPattern;

/// The lexems one match accepted, element by element.
class PatternMatch {
 public:
  /// The lexem element `element` accepted; the index past the last lexem when a NotSymbol met
  /// the end of the text.
  int32_t lexem(size_t element) const { return lexems_[element]; }
  /// The matched lexems' text, NotSymbol elements and lexems that begin with "(" left out.
  platform::Text text(const Lexer& lexer) const;

 private:
  friend class CallPattern;
  explicit PatternMatch(const CallPattern& pattern) : pattern_(&pattern) {}

  const CallPattern* pattern_;
  std::array<int32_t, kMaxPatternElements> lexems_{};
};

/// An immutable sequence of elements over static storage.
class CallPattern {
 public:
  template <size_t N>
  constexpr explicit CallPattern(const PatternElement (&elements)[N])
      : elements_(elements), size_(N) {
    static_assert(N <= kMaxPatternElements, "a match holds at most kMaxPatternElements lexems");
  }

  /// Walks the elements over the significant lexems from `start`, where `startWord` is the
  /// word; none when an element refuses its lexem.
  std::optional<PatternMatch> matches(const Lexer& lexer, int32_t start, const NameKey& startWord,
                                      const Vocabulary& vocabulary) const;

  /// False when the pattern cannot match a word in just the lists `lists` (bits by listBit).
  bool mayStartWith(uint64_t lists) const { return (lists & startLists()) != 0; }
  /// The lists a word must be in to start a match, as bits by listBit; every list when the
  /// first element takes any word.
  uint64_t startLists() const {
    return elements_[0].kind == PatternKind::ListedWord ? listBit(elements_[0].list) : ~uint64_t{0};
  }
  constexpr size_t size() const { return size_; }
  constexpr const PatternElement& element(size_t i) const { return elements_[i]; }

 private:
  const PatternElement* elements_;
  size_t size_;
};

}  // namespace brenn
