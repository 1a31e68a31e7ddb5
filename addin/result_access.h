// Reading the analysis back member by member: counts, the three selections, the fields of
// the selected records, parameters, blocks and warnings. Whatever the host asks for outside
// what exists (no model, no selection, any index) gets the neutral value of the member's
// type: an empty text, 0 or false.
#pragma once

#include <cstdint>

#include "addin/selection.h"
#include "analyzer/module_analyzer.h"
#include "platform/text.h"

namespace brenn::addin {

class ResultAccess {
 public:
  /// Reads `analyzer`'s current model; the host's selections are kept in `selection`.
  ResultAccess(ModuleAnalyzer& analyzer, Selection& selection)
      : analyzer_(analyzer), selection_(selection) {}

  ModuleAnalyzer& analyzer() { return analyzer_; }

  Text moduleMD5() const;
  int32_t stringsCount() const;
  int32_t functionsCount() const;
  int32_t callsCount() const;
  int32_t warningsCount() const;
  Text warning(int32_t index) const;

  /// Each selects record `index` and gives true, or gives false and keeps the selection.
  bool getStringInfo(int32_t index);
  bool getFunctionInfo(int32_t index);
  bool getCallInfo(int32_t index);

  Text stringValue() const;
  int32_t stringLexem() const;
  int32_t stringLine() const;

  Text functionName() const;
  int32_t functionDirectiv82() const;
  int32_t functionFlags() const;
  bool functionItsFunction() const;
  bool functionItsExport() const;
  int32_t functionLexemStart() const;
  int32_t functionLexemDeclarationFinish() const;
  int32_t functionLexemFinish() const;
  int32_t functionLineStart() const;
  int32_t functionLineDeclarationFinish() const;
  int32_t functionLineFinish() const;
  Text functionMD5() const;
  int32_t functionParameters() const;
  Text functionParametrName(int32_t index) const;
  /// Empty also for a parameter without a default value.
  Text functionParametrDefaultValue(int32_t index) const;
  bool functionParametrByValue(int32_t index) const;

  /// `ofStart` true reads the block before the first definition, false the one after the last.
  bool blockExists(bool ofStart) const;
  int32_t blockLexemStart(bool ofStart) const;
  int32_t blockLexemFinish(bool ofStart) const;
  int32_t blockLineStart(bool ofStart) const;
  int32_t blockLineFinish(bool ofStart) const;
  Text blockMD5(bool ofStart) const;

  Text callName() const;
  int32_t callType() const;
  int32_t callCycle() const;
  int32_t callLexem() const;
  int32_t callLine() const;
  bool callNeedResult() const;
  bool callAsFunction() const;
  int32_t callParameters() const;
  Text callParametr(int32_t index) const;

 private:
  /// The selections, none of them when the analyzer has made a model since.
  Selection current() const;
  /// The selections to change, cleared first when they are of an earlier model.
  Selection& changed();
  const StringInfo* selectedString() const;
  const FunctionInfo* selectedFunction() const;
  const CallInfo* selectedCall() const;
  const ParameterInfo* functionParameter(int32_t index) const;
  const BlockInfo* block(bool ofStart) const;

  ModuleAnalyzer& analyzer_;
  Selection& selection_;
};

}  // namespace brenn::addin
