// The words one analyzer looks up: the shared built-in lists and the names its host added.
#pragma once

#include <cstdint>

#include "analyzer/name_list.h"

namespace brenn {

class LanguageTables;

/// Every list a pass looks words up in. The built-in lists are the language tables'; common
/// modules and global functions are the host's, and search functions are both.
enum class WordList : uint8_t {
  MetadataRoot,
  MetadataKinds,
  MetadataCollections,
  SearchFunctions,
  LoopStarts,
  LoopEnds,
  BeforeExpression,
  AfterExpression,
  CalculationRegisters,
  Recalculations,
  Function,
  EndFunction,
  Procedure,
  EndProcedure,
  Export,
  ByValue,
  EmptyRef,
  // The words of preprocessor lines.
  If,
  ElseIf,
  Else,
  EndIf,
  Then,
  // The compilation directives, in the order of their codes 1 to 5.
  AtClient,
  AtServer,
  AtServerNoContext,
  AtClientAtServerNoContext,
  AtClientAtServer,
  // The host's lists.
  CommonModules,
  GlobalFunctions,
  Count
};

static_assert(static_cast<size_t>(WordList::Count) <= 64, "a word's lists are bits of 64");

/// The bit of a list in a set of lists.
constexpr uint64_t listBit(WordList list) { return uint64_t{1} << static_cast<size_t>(list); }

class Vocabulary {
 public:
  explicit Vocabulary(const LanguageTables& tables) : tables_(tables) {}

  bool contains(WordList list, const NameKey& word) const;
  bool contains(WordList list, TextView word) const { return contains(list, NameKey(word)); }
  /// Every list the word is in, as bits by listBit.
  uint64_t listsOf(const NameKey& word) const;

  void addCommonModule(TextView name) { commonModules_.add(name); }
  void addSearchFunction(TextView name) { searchFunctions_.add(name); }
  void addGlobalFunction(TextView name) { globalFunctions_.add(name); }

  const LanguageTables& tables() const { return tables_; }
  const NameList& commonModules() const { return commonModules_; }
  /// The search functions the host added to the built-in ones.
  const NameList& addedSearchFunctions() const { return searchFunctions_; }
  const NameList& globalFunctions() const { return globalFunctions_; }

 private:
  const LanguageTables& tables_;
  NameList commonModules_;
  NameList searchFunctions_;
  NameList globalFunctions_;
};

}  // namespace brenn
