// Test support for the structure passes: a module text decoded, lexed and given a fresh model,
// with compact dumps of what the passes found.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analyzer/language_tables.h"
#include "analyzer/lexer.h"
#include "analyzer/module_model.h"
#include "analyzer/module_text.h"
#include "platform/test_files.h"
#include "platform/text.h"

namespace brenn {

using platform::utf8;
using platform::writeModuleFile;

/// One module lexed into a model of its own, ready for the passes to run on.
class LexedModule {
 public:
  /// Decodes and lexes `source`; a failure is reported and leaves no model.
  explicit LexedModule(const std::string& source, bool is82 = false) {
    ok_ = text_.decode(source) && lexer.lex(text_);
    EXPECT_TRUE(ok_) << utf8(text_.errorText().text()) << utf8(lexer.errorText().text());
    if (ok_)
      model = std::make_unique<ModuleModel>(is82);
  }

  bool ok() const { return ok_; }

  const LanguageTables& tables = LanguageTables::shared();
  Lexer lexer;
  std::unique_ptr<ModuleModel> model;

 private:
  ModuleText text_;
  bool ok_ = false;
};

/// One line per definition: its header as a signature, then lexem indexes (start,
/// end of header, end), lines, context mask and 8.2 directive code.
inline std::string dumpFunctions(const ModuleModel& model) {
  std::string out;
  for (const FunctionInfo& f : model.functions) {
    out += (f.isFunction ? "Функция " : "Процедура ") + utf8(f.name) + "(";
    for (const ParameterInfo& p : f.parameters) {
      if (&p != &f.parameters.front())
        out += ", ";
      out += (p.byValue ? "Знач " : "") + utf8(p.name);
      if (p.defaultValue)
        out += " = " + utf8(*p.defaultValue);
    }
    out += f.isExport ? ") Экспорт" : ")";
    for (int32_t n : {f.lexemStart, f.lexemDeclarationFinish, f.lexemFinish, f.lineStart,
                      f.lineDeclarationFinish, f.lineFinish, f.contextMask, f.directive82}) {
      out += " " + std::to_string(n);
    }
    out += "\n";
  }
  return out;
}

/// Every warning on a line of its own.
inline std::string dumpWarnings(const ModuleModel& model) {
  std::string out;
  for (const platform::Text& warning : model.warnings) {
    out += utf8(warning) + "\n";
  }
  return out;
}

}  // namespace brenn
