// Metadata references of the form Kind.Name[.Part] written inside string literals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace brenn {

class LanguageTables;
class Lexer;
class ModuleModel;
struct Lexem;

/// Appends a StringInfo per distinct reference of each literal, one literal after another, so
/// that a walk over all the lexems can take each literal while its text is still in the cache;
/// cannot fail.
class StringReferenceFinder {
 public:
  StringReferenceFinder(const Lexer& lexer, const LanguageTables& tables, ModuleModel& model)
      : lexer_(lexer), tables_(tables), model_(model) {}

  /// Takes every literal up to lexem `last` (included) not taken yet.
  void takeThrough(int32_t last);
  /// Takes the literals left.
  void finish();

 private:
  /// A distinct reference of the literal being taken: where it lies upper-cased in `uppers_`,
  /// its hash, and the slot that leads to it.
  struct Seen {
    uint32_t at;
    uint32_t length;
    uint32_t hash;
    uint32_t slot;
  };

  /// Appends the distinct references of the literal at lexem k, in the order they are written.
  void take(int32_t k, const Lexem& lexem);
  /// True when no reference of the literal so far equals `reference` upper-cased, which is then
  /// kept as one.
  bool isFirstOf(platform::TextView reference);
  /// Empties the literal's references, at a cost of their number, not of the slots.
  void forgetReferences();
  /// Doubles the slots and places the references again.
  void growSlots();

  const Lexer& lexer_;
  const LanguageTables& tables_;
  ModuleModel& model_;
  /// How many of the lexer's literals are taken.
  size_t taken_ = 0;
  /// The scratch of one literal, kept for the next: its distinct references upper-cased side by
  /// side, their records, and an open-addressing index over the records (-1 for an empty slot).
  platform::Text uppers_;
  std::vector<Seen> seen_;
  std::vector<int32_t> slots_;
};

/// All the literals at once.
void findStringReferences(const Lexer& lexer, const LanguageTables& tables, ModuleModel& model);

}  // namespace brenn
