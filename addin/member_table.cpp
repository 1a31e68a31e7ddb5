// The 52 members of the add-in: one row each, in member-number order.
#include "addin/member_table.h"

#include <iterator>

#include "addin/result_access.h"

namespace brenn::addin {

namespace {

using Params = std::array<MemberParam, kMaxMemberParams>;

// Every slot keeps its default kind, None, at which paramCountOf stops, so the count is 0.
constexpr Params kNoParams{};
// Fills the first slot only. The remaining ones are value-initialized and keep the kind None,
// which gives a count of 1. The kind makes the dispatch turn a number into its decimal text, so 15
// reaches the handler as "15".
constexpr Params kNameParam{{{ParamKind::Text, "name"}}};
// Used both for the members that select a record and for those that read one item of it. The value
// has to fit in 32 bits: 0.4 is accepted, while 3e9 and a word are refused before the handler
// runs.
constexpr Params kIndexParam{{{ParamKind::Index, "index"}}};
// True stands for the code before the first definition, false for the code after the last one. All
// six block members take it, so one choice made by the host works for each of them.
constexpr Params kOfStartParam{{{ParamKind::Flag, "ofStart"}}};
// The order of the slots is the order in which the host passes its values, and a failed conversion
// is reported by the position here: 1 for contexts that do not fit in 16 bits, 2 for a flag that
// is a word. The handler reads the converted values by kind, as m.text, m.contexts and m.flag, and
// not by position.
constexpr Params kParseFileParams{{{ParamKind::Text, "fileName"},
                                   {ParamKind::Contexts, "contexts"},
                                   {ParamKind::Flag, "findStringsAndCalls"}}};

// In the rows below, kProcedure goes together with kNoResult, and kFunction with one of the other
// result types. A new row has to keep this pairing, since the tests expect a result type of None
// inside the table for procedures alone.
constexpr auto kProcedure = CalledAs::Procedure;
constexpr auto kFunction = CalledAs::Function;
constexpr auto kNoResult = ResultType::None;
constexpr auto kText = ResultType::Text;
constexpr auto kInt32 = ResultType::Int32;
// Rows of this type still build their value with ofInt32. The cut to 16 bits is made after the
// handler returns, and it keeps the low bits: a loop depth of 40000 reaches the host as -25536.
// Choose this type only where the host expects a 16-bit number.
constexpr auto kInt16 = ResultType::Int16;
constexpr auto kBool = ResultType::Bool;

// Short names keep each row's handler on one or two lines.
using A = ResultAccess;
using M = MemberArgs;

// A row's place is its member number, since memberRow uses the number as an index. Each row gives
// the enum value, the English and the Russian name, the parameters, the kind of call, the result
// type, the handler and a description. Handlers capture nothing and work only on what they are
// passed. A Get...Info member selects a record, and the members that follow it read that selection
// without an index. A row put in the middle would shift all later numbers, which the tests write
// out, so new members belong at the end.
constexpr MemberRow kRows[] = {
    {Member::Version, u"Version", u"Версия", kNoParams, kFunction, kText,
     [](A&, const M&) { return Value::ofText(kComponentVersion); },
     "the component's version, \"" BRENNPARSER_VERSION "\""},
    {Member::Set82, u"Set82", u"Установить82", kNoParams, kProcedure, kNoResult,
     [](A& a, const M&) {
       // Handlers share one signature, so a procedure has to return something as well. The empty
       // Value is what an automation client finds as its result.
       a.analyzer().set82();
       return Value();
     },
     "switches 8.2 mode on for the life of the object"},
    {Member::AddNameCommonModule, u"AddNameCommonModule", u"ДобавитьИмяОбщегоМодуля", kNameParam,
     kProcedure, kNoResult,
     [](A& a, const M& m) {
       // Names have to be registered before ParseFile, as they steer which calls that analysis
       // looks for. The text is passed on unchecked: an empty host value arrives as empty text and
       // is registered like any other name.
       a.analyzer().addNameCommonModule(m.text);
       return Value();
     },
     "registers a common module whose calls are searched"},
    {Member::AddNameSearchFunction, u"AddNameSearchFunction", u"ДобавитьИмяФункцииДляПоиска",
     kNameParam, kProcedure, kNoResult,
     [](A& a, const M& m) {
       // Works like the common modules above: the name counts for analyses that follow, and odd or
       // empty texts are accepted, as a procedure has no result through which it could reject
       // them.
       a.analyzer().addNameSearchFunction(m.text);
       return Value();
     },
     "adds a function to the searched functions"},
    {Member::GetError, u"GetError", u"ПолучитьТекстОшибки", kNoParams, kFunction, kText,
     [](A& a, const M&) { return Value::ofText(a.analyzer().getError()); },
     "the message of the last failure"},
    {Member::ParseFile, u"ParseFile", u"ПрочитатьФайл", kParseFileParams, kFunction, kBool,
     [](A& a, const M& m) {
       // A failed analysis is an ordinary false result, and the call still counts as carried out.
       // The host learns the reason from GetError. Parameters that cannot be converted end the
       // call earlier, so parseFile is not reached and the current module stays as it was.
       return Value::ofBool(a.analyzer().parseFile(m.text, m.contexts, m.flag));
     },
     "analyses a module file; false with the message in GetError"},
    {Member::AddFunctionsToGlobal, u"AddFunctionsToGlobal", u"ДобавитьФункцииКГлобальным",
     kNoParams, kProcedure, kNoResult,
     [](A& a, const M&) {
       // Works on the module analysed last, so the host has to call it after the ParseFile of that
       // module and before the next ParseFile replaces it.
       a.analyzer().addFunctionsToGlobal();
       return Value();
     },
     "makes the exported definitions of the current module global"},
    {Member::ModuleMD5, u"ModuleMD5", u"МодульХэш", kNoParams, kFunction, kText,
     [](A& a, const M&) { return Value::ofText(a.moduleMD5()); },
     "digest of the module; empty before the first analysis"},
    {Member::EnableDebugMode,
     u"EnableDebugMode",
     u"ВключитьОтладку",
     {{{ParamKind::Text, "path"}}},
     kFunction,
     kBool,
     [](A& a, const M& m) { return Value::ofBool(a.analyzer().enableDebugMode(m.text)); },
     "starts writing the debug log to a file"},
    {Member::StringsCount, u"StringsCount", u"СтрокиКоличество", kNoParams, kFunction, kInt32,
     [](A& a, const M&) { return Value::ofInt32(a.stringsCount()); },
     "number of metadata references in string literals"},
    {Member::GetStringInfo, u"GetStringInfo", u"СтрокаПолучитьИнформацию", kIndexParam, kFunction,
     kBool, [](A& a, const M& m) { return Value::ofBool(a.getStringInfo(m.index)); },
     "selects a string reference"},
    {Member::StringValue, u"StringValue", u"СтрокаЗначение", kNoParams, kFunction, kText,
     [](A& a, const M&) { return Value::ofText(a.stringValue()); },
     "text of the selected string reference"},
    {Member::StringLexem, u"StringLexem", u"СтрокаЛексема", kNoParams, kFunction, kInt32,
     [](A& a, const M&) { return Value::ofInt32(a.stringLexem()); },
     "lexem index of the selected string reference"},
    {Member::StringLine, u"StringLine", u"СтрокаНомерСтроки", kNoParams, kFunction, kInt32,
     [](A& a, const M&) { return Value::ofInt32(a.stringLine()); },
     "line of the selected string reference"},
    {Member::FunctionsCount, u"FunctionsCount", u"ФункцииКоличество", kNoParams, kFunction, kInt32,
     [](A& a, const M&) { return Value::ofInt32(a.functionsCount()); },
     "number of procedures and functions"},
    {Member::GetFunctionInfo, u"GetFunctionInfo", u"ФункцияПолучитьИнформацию", kIndexParam,
     kFunction, kBool, [](A& a, const M& m) { return Value::ofBool(a.getFunctionInfo(m.index)); },
     "selects a procedure or function"},
    {Member::FunctionName, u"FunctionName", u"ФункцияИмя", kNoParams, kFunction, kText,
     [](A& a, const M&) { return Value::ofText(a.functionName()); },
     "name of the selected definition"},
    {Member::FunctionDirectiv82, u"FunctionDirectiv82", u"ФункцияДирективы82", kNoParams, kFunction,
     kInt16, [](A& a, const M&) { return Value::ofInt32(a.functionDirectiv82()); },
     "compilation directive code of the selected definition"},
    {Member::FunctionFlags, u"FunctionFlags", u"ФункцияФлаги", kNoParams, kFunction, kInt16,
     [](A& a, const M&) { return Value::ofInt32(a.functionFlags()); },
     "execution contexts of the selected definition"},
    {Member::FunctionItsFunction, u"FunctionItsFunction", u"ФункцияЭтоФункция", kNoParams,
     kFunction, kBool, [](A& a, const M&) { return Value::ofBool(a.functionItsFunction()); },
     "the selected definition is a function"},
    {Member::FunctionItsExport, u"FunctionItsExport", u"ФункцияЭкспортная", kNoParams, kFunction,
     kBool, [](A& a, const M&) { return Value::ofBool(a.functionItsExport()); },
     "the selected definition is exported"},
    {Member::FunctionLexemStart, u"FunctionLexemStart", u"ФункцияЛексемаНачало", kNoParams,
     kFunction, kInt32, [](A& a, const M&) { return Value::ofInt32(a.functionLexemStart()); },
     "lexem index of the definition's first word"},
    {Member::FunctionLexemDeclarationFinish, u"FunctionLexemDeclarationFinish",
     u"ФункцияЛексемаОкончаниеОписания", kNoParams, kFunction, kInt32,
     [](A& a, const M&) { return Value::ofInt32(a.functionLexemDeclarationFinish()); },
     "lexem index where the declaration ends"},
    {Member::FunctionLexemFinish, u"FunctionLexemFinish", u"ФункцияЛексемаОкончание", kNoParams,
     kFunction, kInt32, [](A& a, const M&) { return Value::ofInt32(a.functionLexemFinish()); },
     "lexem index of the closing word"},
    {Member::FunctionLineStart, u"FunctionLineStart", u"ФункцияНомерСтрокиНачало", kNoParams,
     kFunction, kInt32, [](A& a, const M&) { return Value::ofInt32(a.functionLineStart()); },
     "line of the definition's first word"},
    {Member::FunctionLineDeclarationFinish, u"FunctionLineDeclarationFinish",
     u"ФункцияНомерСтрокиОкончаниеОписания", kNoParams, kFunction, kInt32,
     [](A& a, const M&) { return Value::ofInt32(a.functionLineDeclarationFinish()); },
     "line where the declaration ends"},
    {Member::FunctionLineFinish, u"FunctionLineFinish", u"ФункцияНомерСтрокиОкончание", kNoParams,
     kFunction, kInt32, [](A& a, const M&) { return Value::ofInt32(a.functionLineFinish()); },
     "line of the closing word"},
    {Member::FunctionMD5, u"FunctionMD5", u"ФункцияХэш", kNoParams, kFunction, kText,
     [](A& a, const M&) { return Value::ofText(a.functionMD5()); },
     "digest of the selected definition"},
    {Member::FunctionParameters, u"FunctionParameters", u"ФункцияПараметрыКоличество", kNoParams,
     kFunction, kInt32, [](A& a, const M&) { return Value::ofInt32(a.functionParameters()); },
     "number of parameters of the selected definition"},
    {Member::FunctionParametrName, u"FunctionParametrName", u"ФункцияПараметрИмя", kIndexParam,
     kFunction, kText,
     [](A& a, const M& m) { return Value::ofText(a.functionParametrName(m.index)); },
     "name of a parameter"},
    {Member::FunctionParametrDefaultValue, u"FunctionParametrDefaultValue",
     u"ФункцияПараметрЗначениеПоУмолчанию", kIndexParam, kFunction, kText,
     [](A& a, const M& m) { return Value::ofText(a.functionParametrDefaultValue(m.index)); },
     "default value of a parameter as written; empty when it has none"},
    {Member::FunctionParametrByValue, u"FunctionParametrByValue", u"ФункцияПараметрПоЗначению",
     kIndexParam, kFunction, kBool,
     [](A& a, const M& m) { return Value::ofBool(a.functionParametrByValue(m.index)); },
     "the parameter is passed by value"},
    {Member::BlockExists, u"BlockExists", u"БлокСуществует", kOfStartParam, kFunction, kBool,
     [](A& a, const M& m) { return Value::ofBool(a.blockExists(m.flag)); },
     "there is code before the first (true) or after the last (false) definition"},
    {Member::BlockLexemStart, u"BlockLexemStart", u"БлокЛексемаНачало", kOfStartParam, kFunction,
     kInt32, [](A& a, const M& m) { return Value::ofInt32(a.blockLexemStart(m.flag)); },
     "first lexem index of the block"},
    {Member::BlockLexemFinish, u"BlockLexemFinish", u"БлокЛексемаОкончание", kOfStartParam,
     kFunction, kInt32, [](A& a, const M& m) { return Value::ofInt32(a.blockLexemFinish(m.flag)); },
     "last lexem index of the block"},
    {Member::BlockLineStart, u"BlockLineStart", u"БлокНомерСтрокиНачало", kOfStartParam, kFunction,
     kInt32, [](A& a, const M& m) { return Value::ofInt32(a.blockLineStart(m.flag)); },
     "first line of the block"},
    {Member::BlockLineFinish, u"BlockLineFinish", u"БлокНомерСтрокиОкончание", kOfStartParam,
     kFunction, kInt32, [](A& a, const M& m) { return Value::ofInt32(a.blockLineFinish(m.flag)); },
     "last line of the block"},
    {Member::BlockMD5, u"BlockMD5", u"БлокХэш", kOfStartParam, kFunction, kText,
     [](A& a, const M& m) { return Value::ofText(a.blockMD5(m.flag)); }, "digest of the block"},
    {Member::CallsCount, u"CallsCount", u"ВызовыКоличество", kNoParams, kFunction, kInt32,
     [](A& a, const M&) { return Value::ofInt32(a.callsCount()); }, "number of calls found"},
    {Member::GetCallInfo, u"GetCallInfo", u"ВызовПолучитьИнформацию", kIndexParam, kFunction, kBool,
     [](A& a, const M& m) { return Value::ofBool(a.getCallInfo(m.index)); }, "selects a call"},
    {Member::CallName, u"CallName", u"ВызовИмя", kNoParams, kFunction, kText,
     [](A& a, const M&) { return Value::ofText(a.callName()); },
     "name of the selected call as written"},
    {Member::CallType, u"CallType", u"ВызовТип", kNoParams, kFunction, kInt16,
     [](A& a, const M&) { return Value::ofInt32(a.callType()); },
     "kind of the selected call, 0 to 5"},
    {Member::CallCycle, u"CallCycle", u"ВызовЦикл", kNoParams, kFunction, kInt16,
     [](A& a, const M&) { return Value::ofInt32(a.callCycle()); },
     "loop depth at the selected call"},
    {Member::CallLexem, u"CallLexem", u"ВызовЛексема", kNoParams, kFunction, kInt32,
     [](A& a, const M&) { return Value::ofInt32(a.callLexem()); },
     "lexem index of the selected call"},
    {Member::CallLine, u"CallLine", u"ВызовНомерСтроки", kNoParams, kFunction, kInt32,
     [](A& a, const M&) { return Value::ofInt32(a.callLine()); }, "line of the selected call"},
    {Member::CallNeedResult, u"CallNeedResult", u"ВызовТребуетРезультат", kNoParams, kFunction,
     kBool, [](A& a, const M&) { return Value::ofBool(a.callNeedResult()); },
     "the value of the selected call is used"},
    {Member::CallAsFunction, u"CallAsFunction", u"ВызовКакФункция", kNoParams, kFunction, kBool,
     [](A& a, const M&) { return Value::ofBool(a.callAsFunction()); },
     "the selected call has an argument list"},
    {Member::CallParameters, u"CallParameters", u"ВызовПараметрыКоличество", kNoParams, kFunction,
     kInt16, [](A& a, const M&) { return Value::ofInt32(a.callParameters()); },
     "number of arguments of the selected call"},
    {Member::CallParametr, u"CallParametr", u"ВызовПараметр", kIndexParam, kFunction, kText,
     [](A& a, const M& m) { return Value::ofText(a.callParametr(m.index)); },
     "source text of an argument"},
    {Member::WarningsCount, u"WarningsCount", u"ПредупрежденияКоличество", kNoParams, kFunction,
     kInt32, [](A& a, const M&) { return Value::ofInt32(a.warningsCount()); },
     "number of warnings"},
    {Member::Warning, u"Warning", u"Предупреждение", kIndexParam, kFunction, kText,
     [](A& a, const M& m) { return Value::ofText(a.warning(m.index)); }, "text of a warning"},
    {Member::StringMD5,
     u"StringMD5",
     u"ХэшСтроки",
     {{{ParamKind::Text, "text"}}},
     kFunction,
     kText,
     [](A& a, const M& m) { return Value::ofText(a.analyzer().stringMD5(m.text)); },
     "digest of any text"},
};

// The array takes its size from the rows written above, while memberRow checks numbers against
// kMemberCount. With a row missing, a number that passes the check would point past the end of the
// array; this stops the build instead.
static_assert(std::size(kRows) == kMemberCount, "one row per member");

// Evaluated by the compiler, so it costs nothing at run time. With the first two rows swapped,
// index 0 would hold Set82, whose number is 1, and the result would be false. A row entered twice
// is found the same way, as its second place cannot match its number.
constexpr bool rowsInMemberOrder() {
  for (int32_t i = 0; i < kMemberCount; ++i) {
    if (static_cast<int32_t>(kRows[i].member) != i) {
      return false;
    }
  }
  return true;
}
// The count alone would not notice two rows in the wrong order: a host asking for one member would
// then run the handler of another.
static_assert(rowsInMemberOrder(), "rows must stay in the order of the Member enum");

}  // namespace

// The number comes from the host, so both ends are checked: 0 to 51 give a row, while -1 and 52
// give a null pointer, which the caller has to test before using it. The row belongs to the
// constant table, so the pointer stays valid and must not be freed.
const MemberRow* memberRow(int32_t member) {
  return member >= 0 && member < kMemberCount ? &kRows[member] : nullptr;
}

// The count is not stored in the row but found by walking the slots up to the first None: 3 for
// ParseFile, 1 for an index member, 0 for kNoParams. Slots therefore have to be filled from the
// front without gaps, because a None in between would hide the parameters after it.
int32_t paramCountOf(const MemberRow& row) {
  int32_t count = 0;
  // The bound is tested before the slot is read. A row that uses every slot has no None at its
  // end, and the loop would otherwise read past the array.
  while (count < static_cast<int32_t>(kMaxMemberParams) &&
         row.params[count].kind != ParamKind::None) {
    ++count;
  }
  return count;
}

}  // namespace brenn::addin
