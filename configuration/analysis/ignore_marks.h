// The marks in a module's comments that silence a check's rule on their line and the next:
// "// brenn: ignore RULE" (several rules separated by commas or spaces).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace brenn::configuration {

using platform::Text;
using platform::TextView;

struct IgnoreMark {
  /// 1-based, as the calls count lines.
  int32_t line = 0;
  Text rule;
};

/// The marks of `text` in line order, one per rule named; a mark outside a comment is none.
std::vector<IgnoreMark> ignoreMarksIn(TextView text);

}  // namespace brenn::configuration
