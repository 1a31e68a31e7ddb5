// Tests of the conversion of host values to the types members read.
#include "addin/value_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace brenn::addin {
namespace {

// Labels a table row in a failure message. The three integer types print alike, so the label shows
// the number but not which of them held it; doubles appear with six decimals, 2.5 as "2.500000".
std::string describe(const Value& value) {
  switch (value.type) {
  case Value::Type::Empty:
    return "empty";
  case Value::Type::Bool:
    return value.boolean ? "bool true" : "bool false";
  case Value::Type::Integer:
  case Value::Type::Int16:
  case Value::Type::Int32:
    return "integer " + std::to_string(value.integer);
  case Value::Type::Double:
    return "double " + std::to_string(value.real);
  case Value::Type::Text:
    return "text \"" + platform::utf16ToUtf8(value.text) + "\"";
  case Value::Type::Unsupported:
    return "unsupported";
  }
  // Reached only if `type` holds none of the listed enumerators.
  return "?";
}

// Shared by the Int32 and Int16 tables, hence the 64-bit `expected`. When `converts` is false,
// `expected` is ignored and the loops check that the output kept its starting value.
struct IntegerCase {
  Value value;
  bool converts;
  int64_t expected;
};

TEST(ValueConversionTest, Int32) {
  // Rows come in pairs around each edge: the last value that fits and the first that does not.
  // 2147483647.4 rounds down to the maximum, while 2147483647.5 is a tie on an odd number and
  // rounds up out of range.
  const IntegerCase cases[] = {
      {Value::empty(), true, 0},
      {Value::ofInt32(-7), true, -7},
      {Value::ofInt16(-32768), true, -32768},
      {Value::ofInteger(2147483647), true, 2147483647},
      {Value::ofInteger(2147483648LL), false, 0},
      {Value::ofInteger(-2147483649LL), false, 0},
      {Value::ofBool(true), true, -1},
      {Value::ofBool(false), true, 0},
      // Doubles round half to even.
      {Value::ofDouble(2.5), true, 2},
      {Value::ofDouble(3.5), true, 4},
      {Value::ofDouble(-2.5), true, -2},
      {Value::ofDouble(-2.6), true, -3},
      {Value::ofDouble(2.4999), true, 2},
      {Value::ofDouble(2147483647.4), true, 2147483647},
      {Value::ofDouble(2147483647.5), false, 0},
      {Value::ofDouble(-2147483648.5), true, -2147483648LL},
      {Value::ofDouble(std::nan("")), false, 0},
      {Value::ofDouble(std::numeric_limits<double>::infinity()), false, 0},
      // Texts holding a number, with the same rounding.
      {Value::ofText(u"42"), true, 42},
      {Value::ofText(u"  -42 "), true, -42},
      {Value::ofText(u"+3"), true, 3},
      {Value::ofText(u"2.5"), true, 2},
      {Value::ofText(u"3,5"), true, 4},
      {Value::ofText(u"2.50001"), true, 3},
      {Value::ofText(u".7"), true, 1},
      {Value::ofText(u"2147483648"), false, 0},
      {Value::ofText(u"99999999999999999999999"), false, 0},
      {Value::ofText(u""), false, 0},
      {Value::ofText(u"12a"), false, 0},
      {Value::ofText(u"-"), false, 0},
      {Value::ofText(u"."), false, 0},
      {Value::unsupported(), false, 0},
  };
  for (const IntegerCase& c : cases) {
    // No row expects 12345, so a conversion that reports success without writing, or writes
    // despite failing, shows up in the second check.
    int32_t out = 12345;
    EXPECT_EQ(toInt32(c.value, out), c.converts) << describe(c.value);
    EXPECT_EQ(out, c.converts ? c.expected : 12345) << describe(c.value);
  }
}

TEST(ValueConversionTest, Int16) {
  // The general rules are covered by the Int32 table; these rows check the narrower limits.
  // -32768.4 fits because rounding brings it back to -32768 before the range check.
  const IntegerCase cases[] = {
      {Value::ofInt16(7), true, 7},
      {Value::ofInt32(32767), true, 32767},
      {Value::ofInt32(32768), false, 0},
      {Value::ofInteger(-32769), false, 0},
      {Value::ofDouble(-32768.4), true, -32768},
      {Value::ofText(u"100000"), false, 0},
      {Value::ofBool(true), true, -1},
  };
  for (const IntegerCase& c : cases) {
    // As in the Int32 test, the starting value is one that no row expects.
    int16_t out = 123;
    EXPECT_EQ(toInt16(c.value, out), c.converts) << describe(c.value);
    EXPECT_EQ(out, c.converts ? c.expected : 123) << describe(c.value);
  }
}

TEST(ValueConversionTest, Bool) {
  struct Case {
    Value value;
    bool converts;
    bool expected;
  };
  // Several rows would fail if the value went through an integer first: 0.25 and "0.001" would
  // round to 0, and 2^40 has only zeros in its low 32 bits, so cutting it to 32 bits would give
  // false.
  const Case cases[] = {
      {Value::empty(), true, false},
      {Value::ofBool(true), true, true},
      {Value::ofInt16(-1), true, true},
      {Value::ofInt32(0), true, false},
      {Value::ofInteger(1LL << 40), true, true},
      {Value::ofDouble(0.25), true, true},
      {Value::ofDouble(0), true, false},
      {Value::ofText(u"1"), true, true},
      {Value::ofText(u"0.0"), true, false},
      {Value::ofText(u"0.001"), true, true},
      {Value::ofText(u" TRUE "), true, true},
      {Value::ofText(u"False"), true, false},
      {Value::ofText(u"yes"), false, false},
      {Value::unsupported(), false, false},
  };
  for (const Case& c : cases) {
    // Rows that do not convert list false, the starting value, so one comparison serves both
    // outcomes.
    bool out = false;
    EXPECT_EQ(toBool(c.value, out), c.converts) << describe(c.value);
    EXPECT_EQ(out, c.expected) << describe(c.value);
  }
}

TEST(ValueConversionTest, Text) {
  struct Case {
    Value value;
    bool converts;
    platform::Text expected;
  };
  // 0.1 checks that 15 digits hide the binary error of a double, and 1e20 checks the switch to an
  // exponent and its capital E. 2^40 shows that integers beyond 32 bits are written in full.
  const Case cases[] = {
      {Value::empty(), true, u""},
      {Value::ofText(u"Модуль"), true, u"Модуль"},
      {Value::ofInt32(-12), true, u"-12"},
      {Value::ofInteger(1LL << 40), true, u"1099511627776"},
      {Value::ofBool(true), true, u"-1"},
      {Value::ofBool(false), true, u"0"},
      {Value::ofDouble(1.5), true, u"1.5"},
      {Value::ofDouble(0.1), true, u"0.1"},
      {Value::ofDouble(1e20), true, u"1E+20"},
      {Value::ofDouble(std::nan("")), false, u"kept"},
      {Value::unsupported(), false, u"kept"},
  };
  for (const Case& c : cases) {
    // A nonempty start makes the empty value's row meaningful, since the conversion has to clear
    // the text. Rows that fail expect "kept" back, which proves that nothing was written.
    platform::Text out = u"kept";
    EXPECT_EQ(toText(c.value, out), c.converts) << describe(c.value);
    EXPECT_EQ(out, c.expected) << describe(c.value);
  }
}

}  // namespace
}  // namespace brenn::addin
