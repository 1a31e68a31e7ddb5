// Tests of the conversions between host VARIANTs and portable values.
#include "addin/com/variant_value.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace brenn::addin::com {
namespace {

/// "Type:value", so that a table row shows the whole outcome.
std::string describe(const Value& value) {
  switch (value.type) {
  case Value::Type::Empty:
    return "Empty";
  case Value::Type::Bool:
    return std::string("Bool:") + (value.boolean ? "true" : "false");
  // Host integers of every width arrive as Integer. Int32 and Int16, which storeValue writes,
  // would show up here as "other".
  case Value::Type::Integer:
    return "Integer:" + std::to_string(value.integer);
  case Value::Type::Double:
    // std::to_string prints six decimals, hence expectations such as "1.500000".
    return "Double:" + std::to_string(value.real);
  case Value::Type::Text:
    // The count of UTF-16 units follows the text, so a string cut at an embedded null or a null
    // BSTR is visible in the row: "Текст" gives 5, though its UTF-8 form has 10 bytes.
    return "Text:" + platform::utf16ToUtf8(value.text) + ":" + std::to_string(value.text.size());
  case Value::Type::Unsupported:
    return "Unsupported";
  default:
    return "other";
  }
}

// One row of the table: `fill` receives a VARIANT that is already VT_EMPTY and sets its type and
// value, and `expected` is what describe() must give for the converted result.
struct VariantCase {
  const char* name;
  std::function<void(VARIANT&)> fill;
  std::string expected;
};

// Runs each row through valueOfVariant, covering plain values, values behind VT_BYREF and the
// types that have no portable form.
TEST(VariantValue, ReadsEveryHostType) {
  // Static storage lets the captureless lambdas below take the addresses of these two, and keeps
  // the targets alive while a row's VARIANT refers to them.
  static LONG referenced = 42;
  // VariantClear does not free what a VT_BYREF points to, so the row that refers to this string
  // leaves it intact.
  static BSTR referencedText = SysAllocString(L"по ссылке");
  const VariantCase cases[] = {
      {"empty", [](VARIANT&) {}, "Empty"},
      {"true", [](VARIANT& v) { V_VT(&v) = VT_BOOL, V_BOOL(&v) = VARIANT_TRUE; }, "Bool:true"},
      {"false", [](VARIANT& v) { V_VT(&v) = VT_BOOL, V_BOOL(&v) = VARIANT_FALSE; }, "Bool:false"},
      {"i1", [](VARIANT& v) { V_VT(&v) = VT_I1, V_I1(&v) = -5; }, "Integer:-5"},
      {"ui1", [](VARIANT& v) { V_VT(&v) = VT_UI1, V_UI1(&v) = 200; }, "Integer:200"},
      {"i2", [](VARIANT& v) { V_VT(&v) = VT_I2, V_I2(&v) = -300; }, "Integer:-300"},
      {"ui2", [](VARIANT& v) { V_VT(&v) = VT_UI2, V_UI2(&v) = 65535; }, "Integer:65535"},
      {"i4", [](VARIANT& v) { V_VT(&v) = VT_I4, V_I4(&v) = -70000; }, "Integer:-70000"},
      {"ui4", [](VARIANT& v) { V_VT(&v) = VT_UI4, V_UI4(&v) = 4000000000u; }, "Integer:4000000000"},
      {"int", [](VARIANT& v) { V_VT(&v) = VT_INT, V_INT(&v) = 7; }, "Integer:7"},
      {"uint", [](VARIANT& v) { V_VT(&v) = VT_UINT, V_UINT(&v) = 8; }, "Integer:8"},
      {"i8", [](VARIANT& v) { V_VT(&v) = VT_I8, V_I8(&v) = -5000000000LL; }, "Integer:-5000000000"},
      {"ui8", [](VARIANT& v) { V_VT(&v) = VT_UI8, V_UI8(&v) = 5000000000ULL; },
       "Integer:5000000000"},
      {"r4", [](VARIANT& v) { V_VT(&v) = VT_R4, V_R4(&v) = 1.5f; }, "Double:1.500000"},
      {"r8", [](VARIANT& v) { V_VT(&v) = VT_R8, V_R8(&v) = -2.25; }, "Double:-2.250000"},
      {"date", [](VARIANT& v) { V_VT(&v) = VT_DATE, V_DATE(&v) = 2.5; }, "Double:2.500000"},
      {"currency", [](VARIANT& v) { V_VT(&v) = VT_CY, V_CY(&v).int64 = 15000; }, "Double:1.500000"},
      {"decimal",
       [](VARIANT& v) {
         // Starts from a double and converts in place, which saves filling in the DECIMAL's scale
         // and mantissa by hand; VariantChangeType allows the same VARIANT as source and target.
         V_VT(&v) = VT_R8;
         V_R8(&v) = 3.75;
         VariantChangeType(&v, &v, 0, VT_DECIMAL);
       },
       "Double:3.750000"},
      {"text", [](VARIANT& v) { V_VT(&v) = VT_BSTR, V_BSTR(&v) = SysAllocString(L"Текст"); },
       "Text:Текст:5"},
      {"null text", [](VARIANT& v) { V_VT(&v) = VT_BSTR, V_BSTR(&v) = nullptr; }, "Text::0"},
      {"embedded null",
       [](VARIANT& v) { V_VT(&v) = VT_BSTR, V_BSTR(&v) = SysAllocStringLen(L"a\0b", 3); },
       std::string("Text:a\0b:3", 10)},
      {"by reference", [](VARIANT& v) { V_VT(&v) = VT_BYREF | VT_I4, V_I4REF(&v) = &referenced; },
       "Integer:42"},
      {"text by reference",
       [](VARIANT& v) { V_VT(&v) = VT_BYREF | VT_BSTR, V_BSTRREF(&v) = &referencedText; },
       "Text:по ссылке:9"},
      {"null", [](VARIANT& v) { V_VT(&v) = VT_NULL; }, "Unsupported"},
      {"object", [](VARIANT& v) { V_VT(&v) = VT_UNKNOWN, V_UNKNOWN(&v) = nullptr; }, "Unsupported"},
      {"array",
       [](VARIANT& v) {
         // The VARIANT owns this array, so the VariantClear at the end of the loop destroys it.
         V_VT(&v) = VT_ARRAY | VT_VARIANT;
         V_ARRAY(&v) = SafeArrayCreateVector(VT_VARIANT, 0, 1);
       },
       "Unsupported"},
  };
  for (const VariantCase& test : cases) {
    VARIANT variant;
    // The "empty" row sets nothing, so it depends on this, as does the VariantClear below.
    VariantInit(&variant);
    test.fill(variant);
    EXPECT_EQ(test.expected, describe(valueOfVariant(variant))) << test.name;
    // The conversion worked on its own copy, so the strings and arrays made by `fill` still belong
    // to this VARIANT and are freed here once.
    VariantClear(&variant);
  }
}

// Writes each result type with storeValue and checks both the VARIANT type and the payload, with
// both spellings of true.
TEST(VariantValue, StoresResultsAsTheHostReadsThem) {
  // Left uninitialised on purpose of the contract: storeValue sets the type itself and never reads
  // the old contents.
  VARIANT result;
  // The length is given because the literal has a null inside: Ё, ж, the null, the surrogate and z
  // make 5 units, while a constructor that looks for the terminator would stop after 2.
  const platform::Text exact(u"Ёж\0\xD800z", 5);
  ASSERT_EQ(S_OK, storeValue(Value::ofText(exact), TrueValue::AddInProtocol, &result));
  ASSERT_EQ(VT_BSTR, V_VT(&result));
  EXPECT_EQ(exact, textOfBstr(V_BSTR(&result))) << "every unit kept, lone surrogate included";
  // storeValue overwrites its target without freeing it, so the string has to go before `result`
  // is used again. The booleans and integers below own nothing and can simply be overwritten.
  VariantClear(&result);

  ASSERT_EQ(S_OK, storeValue(Value::ofBool(true), TrueValue::AddInProtocol, &result));
  EXPECT_EQ(VT_BOOL, V_VT(&result));
  EXPECT_EQ(1, V_BOOL(&result)) << "true is 1 for the add-in protocol, not VARIANT_TRUE";
  ASSERT_EQ(S_OK, storeValue(Value::ofBool(true), TrueValue::Automation, &result));
  EXPECT_EQ(VARIANT_TRUE, V_BOOL(&result)) << "automation clients compare with True, -1";
  ASSERT_EQ(S_OK, storeValue(Value::ofBool(false), TrueValue::Automation, &result));
  EXPECT_EQ(VARIANT_FALSE, V_BOOL(&result));
  ASSERT_EQ(S_OK, storeValue(Value::ofInt32(-70000), TrueValue::AddInProtocol, &result));
  EXPECT_EQ(VT_I4, V_VT(&result));
  EXPECT_EQ(-70000, V_I4(&result));
  ASSERT_EQ(S_OK, storeValue(Value::ofInt16(-3), TrueValue::AddInProtocol, &result));
  EXPECT_EQ(VT_I2, V_VT(&result));
  EXPECT_EQ(-3, V_I2(&result));
  // `result` still holds the VT_I2 from the step before, so VT_EMPTY here shows that an empty
  // value resets the target.
  ASSERT_EQ(S_OK, storeValue(Value::empty(), TrueValue::AddInProtocol, &result));
  EXPECT_EQ(VT_EMPTY, V_VT(&result));
}

/// A one-dimensional array of `count` VT_I4 VARIANTs 10, 11, ... from `lower`.
SAFEARRAY* numbers(LONG lower, ULONG count) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, lower, count);
  for (ULONG i = 0; i < count; ++i) {
    VARIANT element;
    // Setting type and value is enough without VariantInit, because SafeArrayPutElement only reads
    // the element and stores a copy. A VT_I4 holds no memory, so nothing needs clearing
    // afterwards.
    V_VT(&element) = VT_I4;
    V_I4(&element) = 10 + static_cast<LONG>(i);
    // SafeArrayPutElement takes real indexes, not offsets: with `lower` 1 the first element goes
    // to index 1.
    LONG index = lower + static_cast<LONG>(i);
    SafeArrayPutElement(array, &index, &element);
  }
  return array;
}

// Each value is followed by a space, the last one included, so two values read "Integer:10
// Integer:11 " and no values give "".
std::string describeAll(const std::vector<Value>& values) {
  std::string out;
  for (const Value& value : values) {
    out += describe(value) + " ";
  }
  return out;
}

// Covers which elements readParameters takes, then the arrays it turns down, for which it returns
// no values at all.
TEST(VariantValue, ReadsParametersFromTheLowerBound) {
  EXPECT_EQ("", describeAll(readParameters(nullptr, 3)));
  SAFEARRAY* three = numbers(0, 3);
  EXPECT_EQ("Integer:10 Integer:11 ", describeAll(readParameters(three, 2)))
      << "no more than the member takes";
  EXPECT_EQ("Integer:10 Integer:11 Integer:12 ", describeAll(readParameters(three, 5)))
      << "a short array leaves the rest missing";
  SafeArrayDestroy(three);

  // Indexes 1 and 2 hold 10 and 11. A loop that started at 0 would fail on its first element and
  // return nothing.
  SAFEARRAY* shifted = numbers(1, 2);
  EXPECT_EQ("Integer:10 Integer:11 ", describeAll(readParameters(shifted, 3)));
  SafeArrayDestroy(shifted);

  // The elements are bare LONGs, so the array's type is VT_I4 and reading them as VARIANTs would
  // misread the memory.
  SAFEARRAY* longs = SafeArrayCreateVector(VT_I4, 0, 2);
  EXPECT_EQ("", describeAll(readParameters(longs, 2))) << "not an array of VARIANT";
  SafeArrayDestroy(longs);
  // Each bound is the element count followed by the lower index, so this is a 2 by 2 array from 0.
  // Its elements are VARIANTs, which leaves the number of dimensions as the only reason to turn it
  // down.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  SAFEARRAY* square = SafeArrayCreate(VT_VARIANT, 2, bounds);
  EXPECT_EQ("", describeAll(readParameters(square, 2))) << "two dimensions";
  SafeArrayDestroy(square);
}

}  // namespace
}  // namespace brenn::addin::com
