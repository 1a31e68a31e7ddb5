// Placeholder until the lexer lands.
#include "analyzer/lexer.h"

namespace brenn {

bool Lexer::lex(const ModuleText&) { return false; }
const Lexem* Lexer::lexemAt(int32_t i) const {
  return i >= 0 && i < count() ? &lexems_[i] : nullptr;
}
Lexem* Lexer::mutableLexemAt(int32_t i) { return i >= 0 && i < count() ? &lexems_[i] : nullptr; }
int32_t Lexer::nextSignificant(int32_t, int32_t) const { return -1; }
bool Lexer::isDotAt(int32_t) const { return false; }
std::optional<Text> Lexer::textOfRange(int32_t, int32_t) const { return std::nullopt; }
int32_t Lexer::lineOf(int32_t) const { return 0; }
TextView Lexer::textOf(const Lexem& lexem) const {
  return text_.substr(lexem.begin, lexem.end - lexem.begin);
}
void Lexer::dump(DebugLog&) const {}

}  // namespace brenn
