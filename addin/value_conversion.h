// Converting a host value to the type a member reads, the way automation converts VARIANTs:
// numbers between widths with a range check, doubles rounded half to even, booleans as
// -1 and 0, numeric texts parsed, the empty value as 0, false or an empty text.
#pragma once

#include <cstdint>

#include "addin/value.h"
#include "platform/text.h"

namespace brenn::addin {

/// Each gives false, leaving `out` unchanged, when the value cannot be converted: out of
/// range, a text that is not a number, or an unsupported value.
bool toText(const Value& value, platform::Text& out);
bool toInt16(const Value& value, int16_t& out);
bool toInt32(const Value& value, int32_t& out);
bool toBool(const Value& value, bool& out);

}  // namespace brenn::addin
