// Compilation directives of the 8.2 generation ("&НаКлиенте" ...) before definitions.
#pragma once

#include <cstdint>

#include "platform/error_text.h"

namespace brenn {

struct Lexem;
class Lexer;
class LanguageTables;

/// The directive a definition is compiled with, as the definitions pass meets the lines.
class CompilationDirectiveChecker {
 public:
  /// Without 8.2 mode every directive line is refused.
  CompilationDirectiveChecker(const LanguageTables& tables, bool is82)
      : tables_(tables), is82_(is82) {}

  void clear() { code_ = 0; }
  /// Lexems other than Directive82Line pass; a directive line sets the code or fails
  /// with the reason in `errorText`.
  bool check(const Lexer& lexer, const Lexem& lexem);
  /// 0 for no directive, 1 to 5 for the recognised ones.
  int32_t code() const { return code_; }

  const platform::ErrorText& errorText() const { return errorText_; }

 private:
  const LanguageTables& tables_;
  const bool is82_;
  int32_t code_ = 0;
  platform::ErrorText errorText_;
};

}  // namespace brenn
