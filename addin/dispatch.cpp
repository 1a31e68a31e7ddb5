// Finding members by name and carrying them out, all driven by the member table.
#include "addin/dispatch.h"

#include <array>

#include "addin/member_table.h"
#include "addin/result_access.h"
#include "addin/value_conversion.h"
#include "platform/letters.h"

namespace brenn::addin {

namespace {

/// Converts parameter `i` of the host's array to the kind the member reads; a parameter
/// missing from the array cannot be converted.
bool readParam(const MemberParam& param, const std::vector<Value>& params, size_t i,
               MemberArgs& args) {
  if (i >= params.size()) {
    return false;
  }
  const Value& value = params[i];
  switch (param.kind) {
  case ParamKind::Text:
    return toText(value, args.text);
  case ParamKind::Contexts:
    return toInt16(value, args.contexts);
  case ParamKind::Index:
    return toInt32(value, args.index);
  case ParamKind::Flag:
    return toBool(value, args.flag);
  case ParamKind::None:
    break;
  }
  return true;
}

/// Converts the row's parameters into `args`; the position of the first that is missing or
/// cannot be converted, or -1 when all were read.
int32_t firstUnreadParam(const MemberRow& row, const std::vector<Value>& params, MemberArgs& args) {
  int32_t count = paramCountOf(row);
  for (int32_t i = 0; i < count; ++i) {
    if (!readParam(row.params[i], params, i, args)) {
      return i;
    }
  }
  return -1;
}

/// The handler's value in the member's result type; 16-bit results keep the low 16 bits.
Value asResultType(const Value& value, ResultType type) {
  switch (type) {
  case ResultType::Text:
    return Value::ofText(value.text);
  case ResultType::Int32:
    return Value::ofInt32(static_cast<int32_t>(value.integer));
  case ResultType::Int16:
    return Value::ofInt16(static_cast<int16_t>(static_cast<uint16_t>(value.integer)));
  case ResultType::Bool:
    return Value::ofBool(value.boolean);
  case ResultType::None:
    break;
  }
  return Value();
}

/// Runs the row's operation; its value in the member's result type (empty for a procedure).
Value carryOut(ModuleAnalyzer& analyzer, Selection& selection, const MemberRow& row,
               const MemberArgs& args) {
  ResultAccess access(analyzer, selection);
  return asResultType(row.handler(access, args), row.result);
}

/// The row of `member` when it is called the way it must be, else null.
const MemberRow* rowCalledAs(int32_t member, CalledAs calledAs) {
  const MemberRow* row = memberRow(member);
  return row && row->calledAs == calledAs ? row : nullptr;
}

/// The members' names upper-cased once, English then Russian, in member order.
const std::array<std::array<platform::Text, 2>, kMemberCount>& upperNames() {
  static const auto names = [] {
    std::array<std::array<platform::Text, 2>, kMemberCount> table;
    for (int32_t i = 0; i < kMemberCount; ++i) {
      table[i] = {platform::upperText(memberRow(i)->english),
                  platform::upperText(memberRow(i)->russian)};
    }
    return table;
  }();
  return names;
}

}  // namespace

int32_t MemberDispatch::memberCount() { return kMemberCount; }

int32_t MemberDispatch::findMethod(platform::TextView name) {
  for (int32_t i = 0; i < kMemberCount; ++i) {
    const MemberRow& row = *memberRow(i);
    if (name == row.english || name == row.russian) {
      return i;
    }
  }
  return -1;
}

int32_t MemberDispatch::findMethodAnyCase(platform::TextView name) {
  const platform::Text upper = platform::upperText(name);
  const auto& names = upperNames();
  for (int32_t i = 0; i < kMemberCount; ++i) {
    if (upper == names[i][0] || upper == names[i][1]) {
      return i;
    }
  }
  return -1;
}

platform::Text MemberDispatch::methodName(int32_t member, int32_t alias) {
  const MemberRow* row = memberRow(member);
  if (!row || (alias != 0 && alias != 1)) {
    return {};
  }
  return alias == 0 ? row->english : row->russian;
}

int32_t MemberDispatch::paramCount(int32_t member) {
  const MemberRow* row = memberRow(member);
  return row ? paramCountOf(*row) : 0;
}

bool MemberDispatch::hasReturnValue(int32_t member) {
  const MemberRow* row = memberRow(member);
  return !row || row->calledAs == CalledAs::Function;
}

ResultType MemberDispatch::resultType(int32_t member) {
  const MemberRow* row = memberRow(member);
  return row ? row->result : ResultType::None;
}

bool MemberDispatch::callAsProc(int32_t member, const std::vector<Value>& params) {
  const MemberRow* row = rowCalledAs(member, CalledAs::Procedure);
  MemberArgs args;
  if (!row || firstUnreadParam(*row, params, args) >= 0) {
    return false;
  }
  carryOut(analyzer_, selection_, *row, args);
  return true;
}

bool MemberDispatch::callAsFunc(int32_t member, const std::vector<Value>& params, Value& result) {
  const MemberRow* row = rowCalledAs(member, CalledAs::Function);
  MemberArgs args;
  if (!row || firstUnreadParam(*row, params, args) >= 0) {
    return false;
  }
  result = carryOut(analyzer_, selection_, *row, args);
  return true;
}

InvokeOutcome MemberDispatch::invoke(int32_t member, const std::vector<Value>& params,
                                     Value& result) {
  const MemberRow* row = memberRow(member);
  if (!row) {
    return {InvokeOutcome::Status::UnknownMember};
  }
  if (static_cast<int32_t>(params.size()) != paramCountOf(*row)) {
    return {InvokeOutcome::Status::BadParamCount};
  }
  MemberArgs args;
  int32_t unread = firstUnreadParam(*row, params, args);
  if (unread >= 0) {
    return {InvokeOutcome::Status::TypeMismatch, unread};
  }
  result = carryOut(analyzer_, selection_, *row, args);
  return {};
}

}  // namespace brenn::addin
