// Reading the analysis back member by member, with neutral values outside what exists.
#include "addin/result_access.h"

#include <vector>

namespace brenn::addin {

namespace {

/// The record at `index`, or null; a negative index compares as a huge unsigned one.
template <class Record>
const Record* recordAt(const std::vector<Record>& records, int32_t index) {
  // Index -1, the mark for no selection, becomes 4294967295 in the cast and so gives null without
  // a test of its own. The pointer aims into the vector itself and is good only while the model
  // stays as it is.
  return static_cast<uint32_t>(index) < records.size() ? &records[index] : nullptr;
}

/// The field of a record, or the field type's neutral value when there is no record.
template <class Record, class Field>
Field fieldOf(const Record* record, Field Record::*field) {
  // Field{} is value-initialised, which gives an empty text, 0 or false. The field is returned by
  // value, so the caller's result does not depend on the record's lifetime.
  return record ? record->*field : Field{};
}

// The pointer to member picks which vector of the model is counted, so one template serves
// strings, functions, calls and warnings. Without a model the count is 0, the same as for an empty
// vector.
template <class Record>
int32_t countOf(const ModuleModel* model, std::vector<Record> ModuleModel::*records) {
  return model ? static_cast<int32_t>((model->*records).size()) : 0;
}

/// Selects `index` of the model's records; a failed selection keeps the previous one.
template <class Record>
bool select(const ModuleModel* model, std::vector<Record> ModuleModel::*records, int32_t index,
            int32_t& selection) {
  // The model is tested first because the second operand dereferences it.
  if (!model || !recordAt(model->*records, index)) {
    return false;
  }
  // Written only after the range check, so an index stored here was valid in the model it was
  // checked against.
  selection = index;
  return true;
}

}  // namespace

Text ResultAccess::moduleMD5() const { return analyzer_.moduleMD5(); }

int32_t ResultAccess::stringsCount() const {
  return countOf(analyzer_.model(), &ModuleModel::strings);
}

int32_t ResultAccess::functionsCount() const {
  return countOf(analyzer_.model(), &ModuleModel::functions);
}

int32_t ResultAccess::callsCount() const { return countOf(analyzer_.model(), &ModuleModel::calls); }

int32_t ResultAccess::warningsCount() const {
  return countOf(analyzer_.model(), &ModuleModel::warnings);
}

// Warnings have no selection: the index goes straight to the model's vector, and the text is
// returned as a copy.
Text ResultAccess::warning(int32_t index) const {
  const ModuleModel* model = analyzer_.model();
  const Text* text = model ? recordAt(model->warnings, index) : nullptr;
  return text ? *text : Text();
}

bool ResultAccess::getStringInfo(int32_t index) {
  // changed() runs as an argument, before select() checks the index. Even a selection that fails
  // therefore drops selections left from an earlier model; what it keeps are those made in the
  // present one.
  return select(analyzer_.model(), &ModuleModel::strings, index, changed().string);
}

bool ResultAccess::getFunctionInfo(int32_t index) {
  return select(analyzer_.model(), &ModuleModel::functions, index, changed().function);
}

bool ResultAccess::getCallInfo(int32_t index) {
  return select(analyzer_.model(), &ModuleModel::calls, index, changed().call);
}

// The field readers need no checks of their own: the selected... helper gives null when there is
// no model or no valid selection, and fieldOf turns null into the neutral value.
Text ResultAccess::stringValue() const { return fieldOf(selectedString(), &StringInfo::value); }
int32_t ResultAccess::stringLexem() const { return fieldOf(selectedString(), &StringInfo::lexem); }
int32_t ResultAccess::stringLine() const { return fieldOf(selectedString(), &StringInfo::line); }

Text ResultAccess::functionName() const { return fieldOf(selectedFunction(), &FunctionInfo::name); }

int32_t ResultAccess::functionDirectiv82() const {
  return fieldOf(selectedFunction(), &FunctionInfo::directive82);
}

int32_t ResultAccess::functionFlags() const {
  return fieldOf(selectedFunction(), &FunctionInfo::contextMask);
}

bool ResultAccess::functionItsFunction() const {
  return fieldOf(selectedFunction(), &FunctionInfo::isFunction);
}

bool ResultAccess::functionItsExport() const {
  return fieldOf(selectedFunction(), &FunctionInfo::isExport);
}

int32_t ResultAccess::functionLexemStart() const {
  return fieldOf(selectedFunction(), &FunctionInfo::lexemStart);
}

int32_t ResultAccess::functionLexemDeclarationFinish() const {
  return fieldOf(selectedFunction(), &FunctionInfo::lexemDeclarationFinish);
}

int32_t ResultAccess::functionLexemFinish() const {
  return fieldOf(selectedFunction(), &FunctionInfo::lexemFinish);
}

int32_t ResultAccess::functionLineStart() const {
  return fieldOf(selectedFunction(), &FunctionInfo::lineStart);
}

int32_t ResultAccess::functionLineDeclarationFinish() const {
  return fieldOf(selectedFunction(), &FunctionInfo::lineDeclarationFinish);
}

int32_t ResultAccess::functionLineFinish() const {
  return fieldOf(selectedFunction(), &FunctionInfo::lineFinish);
}

Text ResultAccess::functionMD5() const { return fieldOf(selectedFunction(), &FunctionInfo::md5); }

int32_t ResultAccess::functionParameters() const {
  const FunctionInfo* function = selectedFunction();
  // 0 stands both for a function without parameters and for no selected function.
  return function ? static_cast<int32_t>(function->parameters.size()) : 0;
}

Text ResultAccess::functionParametrName(int32_t index) const {
  return fieldOf(functionParameter(index), &ParameterInfo::name);
}

Text ResultAccess::functionParametrDefaultValue(int32_t index) const {
  const ParameterInfo* parameter = functionParameter(index);
  // The default value is optional, so it is tested and dereferenced here instead of going through
  // fieldOf. No selection, an index out of range and a parameter without a default all read as an
  // empty text.
  return parameter && parameter->defaultValue ? *parameter->defaultValue : Text();
}

bool ResultAccess::functionParametrByValue(int32_t index) const {
  return fieldOf(functionParameter(index), &ParameterInfo::byValue);
}

// Blocks belong to the model and not to a selection, so the block readers work before any
// getFunctionInfo call.
bool ResultAccess::blockExists(bool ofStart) const {
  return fieldOf(block(ofStart), &BlockInfo::exists);
}

int32_t ResultAccess::blockLexemStart(bool ofStart) const {
  // 0 is also the number of the module's first lexem, so a caller needs blockExists to tell a
  // block starting there from an absent one.
  return fieldOf(block(ofStart), &BlockInfo::firstLexem);
}

int32_t ResultAccess::blockLexemFinish(bool ofStart) const {
  return fieldOf(block(ofStart), &BlockInfo::lastLexem);
}

int32_t ResultAccess::blockLineStart(bool ofStart) const {
  return fieldOf(block(ofStart), &BlockInfo::firstLine);
}

int32_t ResultAccess::blockLineFinish(bool ofStart) const {
  return fieldOf(block(ofStart), &BlockInfo::lastLine);
}

Text ResultAccess::blockMD5(bool ofStart) const {
  return fieldOf(block(ofStart), &BlockInfo::digest);
}

Text ResultAccess::callName() const { return fieldOf(selectedCall(), &CallInfo::name); }
int32_t ResultAccess::callType() const { return fieldOf(selectedCall(), &CallInfo::type); }
int32_t ResultAccess::callCycle() const { return fieldOf(selectedCall(), &CallInfo::cycle); }
int32_t ResultAccess::callLexem() const { return fieldOf(selectedCall(), &CallInfo::lexem); }
int32_t ResultAccess::callLine() const { return fieldOf(selectedCall(), &CallInfo::line); }

bool ResultAccess::callNeedResult() const { return fieldOf(selectedCall(), &CallInfo::needResult); }

bool ResultAccess::callAsFunction() const { return fieldOf(selectedCall(), &CallInfo::asFunction); }

int32_t ResultAccess::callParameters() const {
  const CallInfo* call = selectedCall();
  // Omitted arguments count too: the call Сумма(1,) has 2 parameters.
  return call ? static_cast<int32_t>(call->parameters.size()) : 0;
}

Text ResultAccess::callParametr(int32_t index) const {
  const CallInfo* call = selectedCall();
  const SourceText* text = call ? recordAt(call->parameters, index) : nullptr;
  // The parameter is held as a SourceText, so its view is copied into a Text of its own. An
  // omitted argument gives an empty text just as a bad index does; callParameters tells the two
  // apart.
  return text ? Text(text->view()) : Text();
}

Selection ResultAccess::current() const {
  // Being const, this leaves outdated selections in place and answers with a default Selection
  // instead. With selections made in model 1 and a counter now at 2, all three indexes come back
  // as -1 and the readers find no record.
  return selection_.model == analyzer_.modelsCreated() ? selection_ : Selection();
}

Selection& ResultAccess::changed() {
  if (selection_.model != analyzer_.modelsCreated()) {
    // All three indexes are reset together because they share one model number. Stamping the new
    // number alone would let old indexes point at unrelated records of the new model. The stamp
    // follows the reset, which would otherwise overwrite it with 0.
    selection_ = Selection();
    selection_.model = analyzer_.modelsCreated();
  }
  return selection_;
}

const StringInfo* ResultAccess::selectedString() const {
  const ModuleModel* model = analyzer_.model();
  // The stored index is checked against the vector again on each read, which is also how -1 ends
  // up as null.
  return model ? recordAt(model->strings, current().string) : nullptr;
}

const FunctionInfo* ResultAccess::selectedFunction() const {
  const ModuleModel* model = analyzer_.model();
  return model ? recordAt(model->functions, current().function) : nullptr;
}

const CallInfo* ResultAccess::selectedCall() const {
  const ModuleModel* model = analyzer_.model();
  return model ? recordAt(model->calls, current().call) : nullptr;
}

const ParameterInfo* ResultAccess::functionParameter(int32_t index) const {
  const FunctionInfo* function = selectedFunction();
  // Two steps can fail, the selection and the parameter index, and both end in null.
  return function ? recordAt(function->parameters, index) : nullptr;
}

const BlockInfo* ResultAccess::block(bool ofStart) const {
  const ModuleModel* model = analyzer_.model();
  if (!model) {
    return nullptr;
  }
  // Null means only that there is no model. An absent block still gives a record, with exists
  // false.
  return ofStart ? &model->startBlock : &model->endBlock;
}

}  // namespace brenn::addin
