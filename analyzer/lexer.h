// The lexems of one module: strings, comments, words, delimiters and whole directive lines,
// each with its line and link to the next lexem at the same bracket depth.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analyzer/context_masks.h"
#include "platform/error_text.h"
#include "platform/text.h"

namespace brenn {

using platform::Text;
using platform::TextView;

class DebugLog;
class ModuleText;

/// Kind codes appear in the debug dump and keep their numbers.
enum class LexemKind : uint8_t {
  StringLiteral = 0,
  Comment = 1,
  Word = 2,
  Delimiter = 3,
  PreprocessorLine = 4,
  Directive82Line = 5,
};

/// A fixed-size record that points into the module text; it owns no string.
struct Lexem {
  LexemKind kind;
  /// Set by the definitions pass on the name of a procedure or function.
  bool declaredName = false;
  /// For a Word, FirstUnitLengths::slotOf its text, which the lexer has at hand: a list of names
  /// turns most words away by it and their length, and the walks that ask need not read the
  /// text, which a large module no longer holds in the cache by then. 0 for other kinds.
  uint8_t firstSlot = 0;
  /// For a Delimiter its character, which is ASCII, so that the walks tell "." or "(" without
  /// reading the text; 0 for other kinds, which no character equals.
  char delimiter = 0;
  int32_t begin;
  int32_t end;
  int32_t line;
  int32_t nextAtDepth = -1;
};

/// Consecutive lexems of a list, for a loop over them all.
template <class T>
struct LexemRange {
  T* first;
  T* last;
  T* begin() const { return first; }
  T* end() const { return last; }
};

/// The place of the character at `offset` of `text` on line `line`: the column counts the
/// characters from the line's start, a surrogate pair as one.
platform::TextPosition positionIn(TextView text, int32_t offset, int32_t line);

class Lexer {
 public:
  /// Fills the list from the lines of `text`, which must outlive the lexer; on false
  /// `errorText` holds the message and the list is to be discarded.
  bool lex(const ModuleText& text);

  int32_t count() const { return static_cast<int32_t>(lexems_.size()); }

  /// The lexem, or null when `i` is outside the list.
  const Lexem* lexemAt(int32_t i) const { return i >= 0 && i < count() ? &lexems_[i] : nullptr; }
  /// Passes may set `declaredName`, never add, remove or reorder lexems.
  Lexem* mutableLexemAt(int32_t i) { return i >= 0 && i < count() ? &lexems_[i] : nullptr; }
  /// Every lexem in order.
  LexemRange<const Lexem> lexems() const {
    return {lexems_.data(), lexems_.data() + lexems_.size()};
  }
  /// The indexes of the PreprocessorLine lexems, in order, so that a pass over them alone does
  /// not walk the whole list.
  const std::vector<int32_t>& preprocessorLines() const { return preprocessorLines_; }
  /// The indexes of the StringLiteral lexems, in order.
  const std::vector<int32_t>& stringLiterals() const { return stringLiterals_; }
  /// The indexes, in order, of the lexems at depth 0 that the definitions pass looks at: the
  /// words that begin like a word opening or closing a definition and are as long
  /// (LanguageTables::definitionWords), and the compilation directive lines.
  const std::vector<int32_t>& definitionCandidates() const { return definitionCandidates_; }
  /// Asks the processor for the lexems of the entries of `indexes` a little after entry `at`,
  /// `followers` more after each, and for the text they begin with, so that a pass over such a
  /// list does not wait for each of them when the module outgrows the cache. Forced inline: a
  /// call of it has no effect the compiler can see, and it drops the calls it does not inline.
  [[gnu::always_inline]] void prefetchAhead(const std::vector<int32_t>& indexes, size_t at,
                                            size_t followers = 0) const {
    if (at + kLexemsAhead < indexes.size()) {
      const auto* first = reinterpret_cast<const char*>(&lexems_[indexes[at + kLexemsAhead]]);
      for (size_t byte = 0; byte < (followers + 1) * sizeof(Lexem); byte += kCacheLine)
        __builtin_prefetch(first + byte);
    }
    if (at + kTextsAhead < indexes.size()) {
      const char16_t* text = text_.data() + lexems_[indexes[at + kTextsAhead]].begin;
      __builtin_prefetch(text);
      __builtin_prefetch(text + kCacheLine / sizeof(char16_t));
    }
  }

  /// The execution contexts (five bits) of lexem i as the preprocessor pass set them; 0 until
  /// then, and for a preprocessor line, which belongs to no branch.
  uint8_t contextMaskOf(int32_t i) const { return contextMasks_.maskOf(i); }
  /// For the preprocessor pass, which sets the masks.
  ContextMasks& contextMasks() { return contextMasks_; }

  /// First index j with i < j < bound whose lexem is not a Comment; -1 if none.
  int32_t nextSignificant(int32_t i, int32_t bound) const {
    // Mostly the very next lexem, which needs no loop.
    const int32_t next = i + 1;
    if (next > 0 && next < bound && next < count() && lexems_[next].kind != LexemKind::Comment)
      return next;
    return nextSignificantAfterComments(i, bound);
  }
  bool isDotAt(int32_t i) const {
    const Lexem* lexem = lexemAt(i);
    return lexem && lexem->delimiter == '.';
  }
  /// Source text from the first to the last non-Comment lexem of from..to (both included);
  /// none when from > to (as unsigned numbers) or no such lexem is in the range.
  std::optional<Text> textOfRange(int32_t from, int32_t to) const;
  /// `line` of lexem i, or 0.
  int32_t lineOf(int32_t i) const;
  /// The line and column of lexem i's first character; unknown outside the list.
  platform::TextPosition positionOf(int32_t i) const;
  platform::TextPosition positionOf(const Lexem& lexem) const;
  /// The 1-based column of lexem i's first character in UTF-16 units, as editors and the
  /// language server count; 0 outside the list.
  int32_t unitColumnOf(int32_t i) const;

  TextView textOf(const Lexem& lexem) const {
    return text_.substr(lexem.begin, lexem.end - lexem.begin);
  }
  /// The whole module text the lexems point into.
  TextView moduleText() const { return text_; }
  /// The same text, owned jointly by the records that quote it.
  const std::shared_ptr<const Text>& sharedText() const { return sharedText_; }

  /// The bracket depth of every lexem, which the links follow: the scan keeps it only while
  /// it links.
  std::vector<int32_t> depths() const;
  /// Writes the debug dump of every non-Comment lexem.
  void dump(DebugLog& log) const;
  /// A compact UTF-8 listing for tests: "W[name] D[=] S[\"text\"] D[;]", kinds by their
  /// initial (P for PreprocessorLine, A for Directive82Line), CR and LF written as \r and \n.
  std::string summary() const;

  const platform::ErrorText& errorText() const { return errorText_; }

 private:
  /// How far prefetchAhead looks: a lexem is asked for first, its text once the lexem is there.
  static constexpr size_t kLexemsAhead = 16;
  static constexpr size_t kTextsAhead = 8;
  static constexpr size_t kCacheLine = 64;

  /// nextSignificant where the next lexem is a comment or out of range.
  int32_t nextSignificantAfterComments(int32_t i, int32_t bound) const;

  /// The place positionOf found last, to count on from.
  struct ColumnCursor {
    int32_t line = 0;
    int32_t offset = 0;
    int32_t column = 1;
  };

  /// The line unitColumnOf found last and where it starts, to count from.
  struct LineStart {
    int32_t line = 0;
    int32_t offset = 0;
  };

  platform::ErrorText errorText_;
  mutable ColumnCursor column_;
  mutable LineStart lineStart_;
  std::vector<Lexem> lexems_;
  std::vector<int32_t> preprocessorLines_;
  std::vector<int32_t> stringLiterals_;
  std::vector<int32_t> definitionCandidates_;
  ContextMasks contextMasks_;
  TextView text_;
  std::shared_ptr<const Text> sharedText_;
};

}  // namespace brenn
