// Placeholder until the tables land.
#include "analyzer/language_tables.h"

namespace brenn {

LanguageTables::LanguageTables() = default;
bool LanguageTables::followsExpression(const Lexer&, const Lexem&) const { return false; }
bool LanguageTables::precedesExpression(const Lexer&, const Lexem&) const { return false; }

}  // namespace brenn
