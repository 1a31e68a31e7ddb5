// The 52 members of the add-in in one table: names, parameters, kind, result type and the
// operation each carries out. The dispatch, the Windows string table and the README's
// members table are all derived from it.
#pragma once

#include <array>
#include <cstdint>

#include "addin/value.h"
#include "brennparser_version.h"
#include "platform/text.h"

namespace brenn::addin {

class ResultAccess;

/// Member numbers as the host sees them; keep in the order of kMembers.
enum class Member : int32_t {
  Version,
  Set82,
  AddNameCommonModule,
  AddNameSearchFunction,
  GetError,
  ParseFile,
  AddFunctionsToGlobal,
  ModuleMD5,
  EnableDebugMode,
  StringsCount,
  GetStringInfo,
  StringValue,
  StringLexem,
  StringLine,
  FunctionsCount,
  GetFunctionInfo,
  FunctionName,
  FunctionDirectiv82,
  FunctionFlags,
  FunctionItsFunction,
  FunctionItsExport,
  FunctionLexemStart,
  FunctionLexemDeclarationFinish,
  FunctionLexemFinish,
  FunctionLineStart,
  FunctionLineDeclarationFinish,
  FunctionLineFinish,
  FunctionMD5,
  FunctionParameters,
  FunctionParametrName,
  FunctionParametrDefaultValue,
  FunctionParametrByValue,
  BlockExists,
  BlockLexemStart,
  BlockLexemFinish,
  BlockLineStart,
  BlockLineFinish,
  BlockMD5,
  CallsCount,
  GetCallInfo,
  CallName,
  CallType,
  CallCycle,
  CallLexem,
  CallLine,
  CallNeedResult,
  CallAsFunction,
  CallParameters,
  CallParametr,
  WarningsCount,
  Warning,
  StringMD5,
  Count
};

/// How the host calls a member: CallAsProc (no value) or CallAsFunc (one value).
enum class CalledAs { Procedure, Function };

/// What a parameter is read as, whatever form the host gives it in.
enum class ParamKind { None, Text, Contexts, Index, Flag };

struct MemberParam {
  ParamKind kind = ParamKind::None;
  /// The parameter's name in the member's documentation.
  const char* name = nullptr;
};

/// Parameters of one call, converted to the kinds the member reads; each kind has its field.
struct MemberArgs {
  platform::Text text;
  int16_t contexts = 0;
  int32_t index = 0;
  bool flag = false;
};

/// Carries out a member; returns its value (empty for procedures), not yet cut to the
/// member's result type.
using MemberHandler = Value (*)(ResultAccess& access, const MemberArgs& args);

constexpr size_t kMaxMemberParams = 3;

struct MemberRow {
  /// The row's own number, checked against its place in the table at compile time.
  Member member;
  const char16_t* english;
  const char16_t* russian;
  std::array<MemberParam, kMaxMemberParams> params;
  CalledAs calledAs;
  ResultType result;
  MemberHandler handler;
  /// One line for the README (UTF-8).
  const char* meaning;
};

constexpr int32_t kMemberCount = static_cast<int32_t>(Member::Count);

/// The row of a member number, or null outside the table.
const MemberRow* memberRow(int32_t member);

/// Number of parameters a row declares.
int32_t paramCountOf(const MemberRow& row);

/// Resource string identifiers: member n is kFirstMemberStringId + n, "English,Русский".
constexpr int32_t kFirstMemberStringId = 1001;
constexpr int32_t kPropertyPageTitleId = 103;
constexpr char16_t kPropertyPageTitle[] = u"Страница свойств компоненты";

/// The value of the member Version, also the file version of the component.
constexpr char16_t kComponentVersion[] = u"" BRENNPARSER_VERSION;

}  // namespace brenn::addin
