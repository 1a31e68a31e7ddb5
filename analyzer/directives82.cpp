// Placeholder until the 8.2 directives land.
#include "analyzer/directives82.h"

namespace brenn {

CompilationDirectiveChecker::CompilationDirectiveChecker() = default;
bool CompilationDirectiveChecker::check(const Lexer&, const Lexem&) { return true; }

}  // namespace brenn
