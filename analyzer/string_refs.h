// Metadata references of the form Kind.Name[.Part] written inside string literals.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brenn {

class LanguageTables;
class Lexer;
class ModuleModel;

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
  const Lexer& lexer_;
  const LanguageTables& tables_;
  ModuleModel& model_;
  /// How many of the lexer's literals are taken.
  size_t taken_ = 0;
};

/// All the literals at once.
void findStringReferences(const Lexer& lexer, const LanguageTables& tables, ModuleModel& model);

}  // namespace brenn
