// The bilingual vocabulary the passes need: keyword and metadata lists, the six call
// patterns, the lists the host extends, and the two directive checkers.
#pragma once

#include <array>

#include "analyzer/call_pattern.h"
#include "analyzer/directives82.h"
#include "analyzer/name_list.h"
#include "analyzer/preprocessor.h"

namespace brenn {

struct Lexem;
class Lexer;

class LanguageTables {
 public:
  LanguageTables();
  // The patterns refer to the lists of this very object.
  LanguageTables(const LanguageTables&) = delete;
  LanguageTables& operator=(const LanguageTables&) = delete;

  /// A Delimiter among "=+-*/%)],<>." or a Word of `afterExpressionWords`.
  bool followsExpression(const Lexer& lexer, const Lexem& lexem) const;
  /// A Delimiter among "=+-*/%([,<>" or a Word of `beforeExpressionWords`.
  bool precedesExpression(const Lexer& lexer, const Lexem& lexem) const;

  /// P0 to P5: root[string], root.collection.name, collection.name, module.function,
  /// search function call, calculation register recalculation.
  std::array<CallPattern, 6> patterns;

  NameList searchFunctions;
  NameList metadataRoot;
  NameList metadataKinds;
  NameList metadataCollections;
  NameList loopStarts;
  NameList loopEnds;
  NameList beforeExpressionWords;
  NameList afterExpressionWords;
  NameList recalculationsWord;
  NameList calculationRegistersWord;
  NameList functionWords;
  NameList endFunctionWords;
  NameList procedureWords;
  NameList endProcedureWords;
  NameList exportWords;
  NameList byValueWords;
  NameList globalFunctions;
  NameList commonModules;

  PreprocessorEvaluator preprocessor;
  CompilationDirectiveChecker directives;
};

}  // namespace brenn
