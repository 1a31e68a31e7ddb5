// Metadata references of the form Kind.Name[.Part] written inside string literals.
#pragma once

namespace brenn {

class LanguageTables;
class Lexer;
class ModuleModel;

/// Appends a StringInfo per distinct reference of each literal; cannot fail.
void findStringReferences(const Lexer& lexer, const LanguageTables& tables, ModuleModel& model);

}  // namespace brenn
