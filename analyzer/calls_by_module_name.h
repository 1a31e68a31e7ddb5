// The calls of common modules reached by name: a common module's function that returns the
// module named by a string (`ОбщегоНазначения.ОбщийМодуль("Склад")`, `Common.CommonModule`),
// then a procedure of what it returns, directly or through a variable the same definition
// assigned it to.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace brenn {

class Lexer;
class ModuleModel;
struct ModuleFacts;

using platform::TextView;

struct CallByModuleName {
  /// The module's name as the string literal spells it, without the quotes.
  TextView module;
  TextView procedure;
  /// The variable the call goes through; empty for `X.ОбщийМодуль("Name").Proc(...)`.
  TextView variable;
  /// Index in ModuleModel::calls of the call that named the module.
  int32_t lookup = -1;
  int32_t line = 0;
  /// As CallInfo::definition, of both calls.
  int32_t definition = -1;
  /// As CallInfo::column, of the variable or, for a direct call, of the procedure's name.
  int32_t column = 0;
};

/// The calls by module name of `model`, whose calls and definitions the lexems of `lexer` hold,
/// in the order of the module text; `facts` holds the variables of each definition, one of
/// which a call through a variable must go through.
std::vector<CallByModuleName> findCallsByModuleName(const Lexer& lexer, const ModuleModel& model,
                                                    const ModuleFacts& facts);

}  // namespace brenn
