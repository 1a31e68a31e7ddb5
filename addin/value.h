// The portable value that crosses the host boundary: what a VARIANT parameter carries in,
// and what a member returns.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace brenn::addin {

/// Result types of the members, with their VARIANT type codes.
enum class ResultType : uint16_t {
  None = 0,
  Text = 8,   // VT_BSTR
  Int32 = 3,  // VT_I4
  Int16 = 2,  // VT_I2
  Bool = 11,  // VT_BOOL, true as 1
};

struct Value {
  enum class Type {
    Empty,
    Bool,
    /// Any integer the host may pass; results use Int16 and Int32.
    Integer,
    Int16,
    Int32,
    Double,
    Text,
    /// A host value with no portable form (an array, an object, a missing parameter).
    Unsupported,
  };

  static Value empty() { return {}; }
  static Value ofBool(bool v) {
    Value r;
    r.type = Type::Bool;
    r.boolean = v;
    return r;
  }
  static Value ofInteger(int64_t v) {
    Value r;
    r.type = Type::Integer;
    r.integer = v;
    return r;
  }
  static Value ofInt16(int16_t v) {
    Value r;
    r.type = Type::Int16;
    r.integer = v;
    return r;
  }
  static Value ofInt32(int32_t v) {
    Value r;
    r.type = Type::Int32;
    r.integer = v;
    return r;
  }
  static Value ofDouble(double v) {
    Value r;
    r.type = Type::Double;
    r.real = v;
    return r;
  }
  static Value ofText(platform::TextView v) {
    Value r;
    r.type = Type::Text;
    r.text.assign(v);
    return r;
  }
  static Value unsupported() {
    Value r;
    r.type = Type::Unsupported;
    return r;
  }

  Type type = Type::Empty;
  bool boolean = false;
  int64_t integer = 0;
  double real = 0;
  platform::Text text;
};

}  // namespace brenn::addin
