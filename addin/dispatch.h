// The members of the add-in as the host sees them: found by name, counted and called with
// an array of parameters, all over portable values so that no COM is needed here.
#pragma once

#include <cstdint>
#include <vector>

#include "addin/selection.h"
#include "addin/value.h"
#include "platform/text.h"

namespace brenn {
class ModuleAnalyzer;
}

namespace brenn::addin {

/// How a call by the automation route ended: carried out, or which rule refused it.
struct InvokeOutcome {
  enum class Status { Done, UnknownMember, BadParamCount, TypeMismatch };
  Status status = Status::Done;
  /// With TypeMismatch: the parameter that could not be converted, from 0 in the member's order.
  int32_t param = -1;
};

class MemberDispatch {
 public:
  explicit MemberDispatch(ModuleAnalyzer& analyzer) : analyzer_(analyzer) {}

  static int32_t memberCount();
  /// The member number of an English or Russian name, compared exactly; -1 when none.
  static int32_t findMethod(platform::TextView name);
  /// The member number of an English or Russian name in any letter case, as automation
  /// clients look names up; -1 when none.
  static int32_t findMethodAnyCase(platform::TextView name);
  /// Alias 0 English, 1 Russian; empty for any other alias or number.
  static platform::Text methodName(int32_t member, int32_t alias);
  /// 0 for numbers outside the table.
  static int32_t paramCount(int32_t member);
  /// False for the four procedures, true for every other number.
  static bool hasReturnValue(int32_t member);
  /// The type of the member's result; None for procedures and numbers outside the table.
  static ResultType resultType(int32_t member);

  /// Carries out a procedure; false (S_FALSE) when `member` is not one, or a parameter is
  /// missing or cannot be converted.
  bool callAsProc(int32_t member, const std::vector<Value>& params);
  /// Carries out a function and stores its value; false (S_FALSE) when `member` is not one,
  /// or a parameter is missing or cannot be converted.
  bool callAsFunc(int32_t member, const std::vector<Value>& params, Value& result);
  /// Carries out any member for an automation client, which calls procedures and functions
  /// alike: `params` must hold exactly the member's parameters; a procedure's value is empty.
  InvokeOutcome invoke(int32_t member, const std::vector<Value>& params, Value& result);

 private:
  ModuleAnalyzer& analyzer_;
  /// The host's selections in the analyzer's model, from one call to the next.
  Selection selection_;
};

}  // namespace brenn::addin
