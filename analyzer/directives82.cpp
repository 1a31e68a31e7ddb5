// Compilation directives of the 8.2 generation: the directive line met last before a
// definition gives it a code from 1 to 5.
#include "analyzer/directives82.h"

#include "analyzer/char_classes.h"
#include "analyzer/language_tables.h"
#include "analyzer/lexer.h"

namespace brenn {
namespace {

// The lists of the codes 1 to 5, in their order.
constexpr WordList kDirectiveLists[] = {
    WordList::AtClient, WordList::AtServer, WordList::AtServerNoContext,
    WordList::AtClientAtServerNoContext, WordList::AtClientAtServer};

}  // namespace

bool CompilationDirectiveChecker::check(const Lexer& lexer, const Lexem& lexem) {
  if (lexem.kind != LexemKind::Directive82Line)
    return true;
  if (!is82_) {
    // A fixed message, kept without a pass through the formatter: most modules meet it often.
    errorText_.assign(u"Встретилась директива препроцессора 8.2");
    return false;
  }
  TextView text = lexer.textOf(lexem);
  while (!text.empty() && isWhiteSpace(text.back())) {
    text.remove_suffix(1);
  }
  // The whole line is compared, so a trailing comment makes the directive unknown.
  const NameKey line(text);
  for (int32_t code = 1; code <= 5; ++code) {
    if (tables_.has(kDirectiveLists[code - 1], line)) {
      code_ = code;
      return true;
    }
  }
  code_ = 0;
  return errorText_.fail(u"Не верная директива препроцессора 8.2 \"%s\"", text);
}

}  // namespace brenn
