// The built-in vocabulary the passes need: the keyword and metadata word lists, the call
// patterns and the words of preprocessor conditions, built once and shared read-only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "analyzer/call_pattern.h"
#include "analyzer/first_unit_lengths.h"
#include "analyzer/name_list.h"
#include "analyzer/vocabulary.h"

namespace brenn {

struct Lexem;
class Lexer;

/// The call patterns the call finder tries, by name.
enum class PatternName : uint8_t {
  /// root "." collection "[" string "]" not "("
  RootByString,
  /// root "." collection "." word not "("
  RootByName,
  /// collection "." word not "("
  CollectionObject,
  /// common module "." word
  CommonModuleCall,
  /// search function "("
  SearchedCall,
  /// calculation registers "." word "." recalculations "." word not "("
  Recalculation,
  Count
};

constexpr size_t kPatternCount = static_cast<size_t>(PatternName::Count);

// The elements the call finder reads a match at; the tables check each against its pattern.
constexpr size_t kRootByStringLiteral = 4;
constexpr size_t kRootByNameFollower = 5;
constexpr size_t kCollectionObjectName = 2;
constexpr size_t kCollectionObjectFollower = 3;
constexpr size_t kCommonModuleFunction = 2;
constexpr size_t kSearchedCallBracket = 1;
constexpr size_t kRecalculationFollower = 7;

/// Every pattern goes on from its first word with one of these delimiters, which the tables
/// check: a word followed by neither cannot start a match.
constexpr char16_t kPatternFollowers[] = u".(";

/// The lists of the words that open and close definitions.
constexpr uint64_t kDefinitionWordLists =
    listBit(WordList::Procedure) | listBit(WordList::Function) | listBit(WordList::EndProcedure) |
    listBit(WordList::EndFunction);

/// A word or operator of preprocessor conditions and the one-character code it tokenises to.
struct ConditionToken {
  TextView text;
  char16_t code;
};

class LanguageTables {
 public:
  /// The one instance, built on first use; immutable, so every analyzer and thread may share it.
  static const LanguageTables& shared();

  LanguageTables();
  LanguageTables(const LanguageTables&) = delete;
  LanguageTables& operator=(const LanguageTables&) = delete;

  /// True when the word is in the built-in list; the host's lists are empty here. The first
  /// letters and lengths of the list's words turn most words away before one look-up that
  /// answers for every list.
  bool has(WordList list, const NameKey& word) const {
    return admits(list, word.name()) && (words_.tagsOf(word) & listBit(list)) != 0;
  }
  bool has(WordList list, TextView word) const { return has(list, NameKey(word)); }
  /// Every built-in word, tagged with the lists it is in.
  const NameList& words() const { return words_; }
  const CallPattern& pattern(PatternName name) const;
  /// The first units and lengths of the words of kDefinitionWordLists, by which the lexer
  /// picks the words the definitions pass looks at.
  const FirstUnitLengths& definitionWords() const { return definitionWords_; }
  /// The condition token `text` begins with, in any letter case; null when there is none.
  static const ConditionToken* conditionTokenAt(TextView text);

  /// A Delimiter among "=+-*/%)],<>." or a Word of the AfterExpression list.
  bool followsExpression(const Lexer& lexer, const Lexem& lexem) const;
  /// A Delimiter among "=+-*/%([,<>" or a Word of the BeforeExpression list.
  bool precedesExpression(const Lexer& lexer, const Lexem& lexem) const;

 private:
  friend class ListGroup;

  bool admits(WordList list, TextView word) const {
    return admissions_[static_cast<size_t>(list)].admits(word);
  }
  /// The first units and lengths of the words of all of `lists` (bits by listBit).
  FirstUnitLengths admissionOf(uint64_t lists) const;
  /// Adds `words` to `list`, for the look-ups and the list's admission.
  void addWords(WordList list, std::initializer_list<TextView> words);

  NameList words_;
  /// By list, the first units and lengths of its words.
  std::array<FirstUnitLengths, static_cast<size_t>(WordList::Count)> admissions_;
  FirstUnitLengths definitionWords_;
};

/// Built-in lists a pass asks about together: which of them hold a word, with the first letters
/// and lengths of their words turning most words away and one look-up answering for the rest.
class ListGroup {
 public:
  ListGroup(const LanguageTables& tables, uint64_t lists)
      : tables_(tables), lists_(lists), admission_(tables.admissionOf(lists)) {}

  /// The group's lists that hold the word, as bits by listBit, given its FirstUnitLengths::slotOf
  /// (a lexem's firstSlot): the text is read only once the slot and the length admit it.
  uint64_t listsOf(const NameKey& word, size_t firstSlot) const {
    return admission_.admits(firstSlot, word.name().size()) ? tables_.words().tagsOf(word) & lists_
                                                            : 0;
  }
  /// The same for a word not looked up before, which is upper-cased only once admitted.
  uint64_t listsOf(TextView word, size_t firstSlot) const {
    if (!admission_.admits(firstSlot, word.size()))
      return 0;
    return tables_.words().tagsOf(NameKey(word)) & lists_;
  }

 private:
  const LanguageTables& tables_;
  uint64_t lists_;
  FirstUnitLengths admission_;
};

}  // namespace brenn
