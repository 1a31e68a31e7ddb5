// Compilation directives of the 8.2 generation: the directive line met last before a
// definition gives it a code from 1 to 5.
#include "analyzer/directives82.h"

#include "analyzer/char_classes.h"
#include "analyzer/lexer.h"

namespace brenn {

CompilationDirectiveChecker::CompilationDirectiveChecker() {
  atClient_.add(u"&НаКлиенте");
  atClient_.add(u"&AtClient");
  atServer_.add(u"&НаСервере");
  atServer_.add(u"&AtServer");
  atServerNoContext_.add(u"&НаСервереБезКонтекста");
  atServerNoContext_.add(u"&AtServerNoContext");
  atClientAtServerNoContext_.add(u"&НаКлиентеНаСервереБезКонтекста");
  atClientAtServerNoContext_.add(u"&AtClientAtServerNoContext");
  atClientAtServer_.add(u"&НаКлиентеНаСервере");
  atClientAtServer_.add(u"&AtClientAtServer");
}

bool CompilationDirectiveChecker::check(const Lexer& lexer, const Lexem& lexem) {
  if (lexem.kind != LexemKind::Directive82Line)
    return true;
  if (!is82_)
    return errorText_.fail(u"Встретилась директива препроцессора 8.2");
  TextView text = lexer.textOf(lexem);
  while (!text.empty() && isWhiteSpace(text.back())) {
    text.remove_suffix(1);
  }
  // The whole line is compared, so a trailing comment makes the directive unknown.
  const NameList* lists[] = {&atClient_, &atServer_, &atServerNoContext_,
                             &atClientAtServerNoContext_, &atClientAtServer_};
  for (int32_t code = 1; code <= 5; ++code) {
    if (lists[code - 1]->contains(text)) {
      code_ = code;
      return true;
    }
  }
  code_ = 0;
  return errorText_.fail(u"Не верная директива препроцессора 8.2 \"%s\"", text);
}

}  // namespace brenn
