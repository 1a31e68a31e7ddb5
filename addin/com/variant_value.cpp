// Conversions between the host's VARIANT, BSTR and SAFEARRAY values and the portable Value.
#include "addin/com/variant_value.h"

namespace brenn::addin::com {

namespace {

/// A VARIANT that clears itself, so every path frees what was copied into it.
class LocalVariant {
 public:
  // VariantClear in the destructor and VariantCopyInd in valueOfVariant both look at the type
  // already in the VARIANT, so it must be VT_EMPTY from the start and not stack garbage.
  LocalVariant() { VariantInit(&variant_); }
  ~LocalVariant() { VariantClear(&variant_); }
  LocalVariant(const LocalVariant&) = delete;
  LocalVariant& operator=(const LocalVariant&) = delete;

  VARIANT* get() { return &variant_; }
  const VARIANT& operator*() const { return variant_; }

 private:
  VARIANT variant_;
};

/// Dates, currency and decimals reach the members as the double they stand for.
Value doubleOfVariant(const VARIANT& variant) {
  LocalVariant converted;
  // The result goes into a separate VARIANT, so the source keeps its type and the cast only
  // satisfies the API's signature. A VT_CY holding 15000 comes out as 1.5, since currency counts
  // ten-thousandths.
  if (FAILED(VariantChangeType(converted.get(), const_cast<VARIANT*>(&variant), 0, VT_R8))) {
    return Value::unsupported();
  }
  return Value::ofDouble(V_R8(&*converted));
}

/// Reads a copy in which VT_BYREF has already been followed.
Value valueOfDirect(const VARIANT& v) {
  switch (V_VT(&v)) {
  case VT_EMPTY:
    return Value::empty();
  case VT_BOOL:
    // Anything but zero is true, so a host that writes 1 and one that writes -1 are read alike.
    return Value::ofBool(V_BOOL(&v) != VARIANT_FALSE);
  case VT_I1:
    return Value::ofInteger(V_I1(&v));
  case VT_UI1:
    return Value::ofInteger(V_UI1(&v));
  case VT_I2:
    return Value::ofInteger(V_I2(&v));
  case VT_UI2:
    return Value::ofInteger(V_UI2(&v));
  case VT_I4:
    return Value::ofInteger(V_I4(&v));
  case VT_UI4:
    return Value::ofInteger(V_UI4(&v));
  case VT_INT:
    return Value::ofInteger(V_INT(&v));
  case VT_UINT:
    return Value::ofInteger(V_UINT(&v));
  case VT_I8:
    return Value::ofInteger(V_I8(&v));
  case VT_UI8:
    return Value::ofInteger(static_cast<int64_t>(V_UI8(&v)));
  case VT_R4:
    return Value::ofDouble(V_R4(&v));
  case VT_R8:
    return Value::ofDouble(V_R8(&v));
  case VT_BSTR:
    return Value::ofText(textOfBstr(V_BSTR(&v)));
  case VT_DATE:
  case VT_CY:
  case VT_DECIMAL:
    return doubleOfVariant(v);
  default:
    return Value::unsupported();
  }
}

}  // namespace

platform::TextView textOfBstr(BSTR text) {
  if (text == nullptr) {
    return {};
  }
  // The length comes from the BSTR's own prefix and not from a search for the terminator, so
  // "a\0b" gives 3 units.
  return {reinterpret_cast<const char16_t*>(text), SysStringLen(text)};
}

BSTR newBstr(platform::TextView text) {
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                           static_cast<UINT>(text.size()));
}

Value valueOfVariant(const VARIANT& variant) {
  LocalVariant copy;
  // VariantCopyInd duplicates the BSTR and replaces a reference by what it points to: VT_BYREF |
  // VT_I4 pointing at 42 becomes a plain VT_I4 of 42. This is why valueOfDirect has no VT_BYREF
  // cases.
  if (FAILED(VariantCopyInd(copy.get(), const_cast<VARIANT*>(&variant)))) {
    return Value::unsupported();
  }
  return valueOfDirect(*copy);
}

HRESULT storeValue(const Value& value, TrueValue trueValue, VARIANT* target) {
  VariantInit(target);
  switch (value.type) {
  case Value::Type::Text: {
    // Allocated before the type is set, so a failure never leaves a VT_BSTR without its string.
    BSTR text = newBstr(value.text);
    if (text == nullptr) {
      return E_OUTOFMEMORY;
    }
    V_VT(target) = VT_BSTR;
    V_BSTR(target) = text;
    return S_OK;
  }
  case Value::Type::Int32:
    V_VT(target) = VT_I4;
    V_I4(target) = static_cast<LONG>(value.integer);
    return S_OK;
  case Value::Type::Int16:
    V_VT(target) = VT_I2;
    V_I2(target) = static_cast<SHORT>(value.integer);
    return S_OK;
  case Value::Type::Bool:
    V_VT(target) = VT_BOOL;
    V_BOOL(target) = value.boolean ? static_cast<VARIANT_BOOL>(trueValue) : VARIANT_FALSE;
    return S_OK;
  // Types without a case of their own succeed too and leave the VT_EMPTY set at the top.
  default:
    return S_OK;
  }
}

std::vector<Value> readParameters(SAFEARRAY* array, int32_t count) {
  std::vector<Value> values;
  VARTYPE type = VT_EMPTY;
  LONG lower = 0;
  LONG upper = -1;
  if (array == nullptr || SafeArrayGetDim(array) != 1 ||
      FAILED(SafeArrayGetVartype(array, &type)) || type != VT_VARIANT ||
      FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(array, 1, &upper))) {
    return values;
  }
  // The count is measured from the lower bound: with bounds 1 to 2 and a count of 3, indexes 1 and
  // 2 are read and the third parameter is absent.
  for (LONG index = lower; index <= upper && index - lower < count; ++index) {
    LocalVariant element;
    if (FAILED(SafeArrayGetElement(array, &index, element.get()))) {
      // Stops instead of skipping, because a value's position in the vector is its parameter
      // number.
      break;
    }
    values.push_back(valueOfVariant(*element));
  }
  return values;
}

}  // namespace brenn::addin::com
