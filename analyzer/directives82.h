// Compilation directives of the 8.2 generation ("&НаКлиенте" ...) before definitions.
#pragma once

#include <cstdint>

#include "analyzer/name_list.h"
#include "platform/error_text.h"

namespace brenn {

struct Lexem;
class Lexer;

class CompilationDirectiveChecker {
 public:
  CompilationDirectiveChecker();

  void clear() { code_ = 0; }
  /// Lexems other than Directive82Line pass; a directive line sets the code or fails
  /// with the reason in `errorText`.
  bool check(const Lexer& lexer, const Lexem& lexem);
  /// 0 for no directive, 1 to 5 for the recognised ones.
  int32_t code() const { return code_; }
  void switchOn82() { is82_ = true; }

  const platform::ErrorText& errorText() const { return errorText_; }

 private:
  int32_t code_ = 0;
  platform::ErrorText errorText_;
  bool is82_ = false;
  NameList atClient_, atServer_, atServerNoContext_, atClientAtServerNoContext_, atClientAtServer_;
};

}  // namespace brenn
