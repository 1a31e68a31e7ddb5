// Fuzz target: host values as a host or an automation client may hand them over (every VARIANT
// type by value and by reference, texts of any units, arrays of any element type, bounds and
// dimensions), read as parameter arrays and as the arguments of IDispatch::Invoke, converted to
// every kind a member reads, and passed to the object's two call routes. It needs the system's
// automation library, so it is built for Windows, whose toolchains have no libFuzzer: there the
// driver in generated_inputs.cpp feeds it.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <vector>

#include "addin/com/add_in.h"
#include "addin/com/variant_value.h"
#include "addin/member_table.h"
#include "addin/value_conversion.h"
#include "fuzz/fuzz_input.h"

namespace {

using brenn::addin::Member;
using brenn::addin::Value;
namespace com = brenn::addin::com;

/// The types a VARIANT holds by value or by reference; the last rows carry a pointer.
const VARTYPE kScalarTypes[] = {VT_EMPTY,   VT_NULL, VT_I2,       VT_I4,     VT_R4,  VT_R8,
                                VT_CY,      VT_DATE, VT_BOOL,     VT_ERROR,  VT_I1,  VT_UI1,
                                VT_UI2,     VT_UI4,  VT_I8,       VT_UI8,    VT_INT, VT_UINT,
                                VT_DECIMAL, VT_BSTR, VT_DISPATCH, VT_UNKNOWN};

/// What a reference to an object points to: no object.
IUnknown* noObject = nullptr;

/// Everything the VARIANTs of one input point to, freed when the input is done.
class Storage {
 public:
  Storage() = default;
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;
  ~Storage() {
    for (VARIANT& value : variants_) {
      VariantClear(&value);
    }
    for (BSTR text : texts_) {
      SysFreeString(text);
    }
  }

  /// A VARIANT that lives as long as the storage and is cleared with it.
  VARIANT& variant() {
    variants_.emplace_back();
    VariantInit(&variants_.back());
    return variants_.back();
  }
  /// Sixteen bytes of the input, the target of a reference to a scalar or a DECIMAL.
  void* bytes(fuzz::FuzzInput& input) {
    buffers_.emplace_back();
    for (uint8_t& byte : buffers_.back().bytes) {
      byte = input.byte();
    }
    return buffers_.back().bytes;
  }
  /// A text of the input's UTF-16 units, odd lengths and lone surrogates included.
  BSTR& text(fuzz::FuzzInput& input) {
    const std::string_view raw = input.until('\0');
    texts_.push_back(SysAllocStringByteLen(raw.data(), static_cast<UINT>(raw.size())));
    return texts_.back();
  }

 private:
  struct alignas(16) Buffer {
    uint8_t bytes[16];
  };
  std::deque<VARIANT> variants_;
  std::deque<Buffer> buffers_;
  std::deque<BSTR> texts_;
};

void fill(fuzz::FuzzInput& input, Storage& storage, VARIANT& target, int depth);

/// A SAFEARRAY of an element type from the table, one to three dimensions with any lower
/// bounds, its elements taken from the input; null when the system refuses the shape.
SAFEARRAY* takeArray(fuzz::FuzzInput& input, Storage& storage, VARTYPE element, int depth) {
  SAFEARRAYBOUND bounds[3];
  const UINT dimensions = 1 + input.byte() % 3;
  for (UINT d = 0; d < dimensions; ++d) {
    bounds[d].cElements = input.byte() % 4;
    bounds[d].lLbound = static_cast<LONG>(input.word());
  }
  SAFEARRAY* array = SafeArrayCreate(element, dimensions, bounds);
  if (array == nullptr || element != VT_VARIANT) {
    return array;
  }
  LONG index[3];
  for (UINT d = 0; d < dimensions; ++d) {
    index[d] = bounds[d].lLbound;
  }
  for (ULONG i = 0; i < bounds[0].cElements && !input.empty(); ++i, ++index[0]) {
    VARIANT& value = storage.variant();
    fill(input, storage, value, depth + 1);
    SafeArrayPutElement(array, index, &value);
  }
  return array;
}

/// A value of `type` as the union member of that type holds it.
void fillScalar(fuzz::FuzzInput& input, Storage& storage, VARTYPE type, VARIANT& target) {
  if (type == VT_BSTR) {
    const std::string_view raw = input.until('\0');
    V_BSTR(&target) = SysAllocStringByteLen(raw.data(), static_cast<UINT>(raw.size()));
  } else if (type == VT_DISPATCH || type == VT_UNKNOWN) {
    V_UNKNOWN(&target) = nullptr;
  } else if (type == VT_DECIMAL) {
    // The DECIMAL covers the whole VARIANT, type field included: the type is set after it.
    std::memcpy(&V_DECIMAL(&target), storage.bytes(input), sizeof(DECIMAL));
  } else {
    std::memcpy(&V_I8(&target), storage.bytes(input), sizeof(LONGLONG));
  }
  V_VT(&target) = type;
}

/// Fills an empty VARIANT: by value, by reference to a value or to another VARIANT, or as an
/// array; nested values stop at a small depth.
void fill(fuzz::FuzzInput& input, Storage& storage, VARIANT& target, int depth) {
  const uint8_t how = input.byte();
  const VARTYPE type = kScalarTypes[input.byte() % std::size(kScalarTypes)];
  switch (depth < 3 ? how % 5 : 0) {
  case 0:
    fillScalar(input, storage, type, target);
    return;
  case 1:  // a reference to a value of the type
    if (type == VT_BSTR) {
      V_BSTRREF(&target) = &storage.text(input);
    } else if (type == VT_DISPATCH || type == VT_UNKNOWN) {
      V_BYREF(&target) = &noObject;
    } else {
      V_BYREF(&target) = storage.bytes(input);
    }
    V_VT(&target) = VT_BYREF | type;
    return;
  case 2: {  // a reference to another VARIANT
    VARIANT& inner = storage.variant();
    fill(input, storage, inner, depth + 1);
    V_VARIANTREF(&target) = &inner;
    V_VT(&target) = VT_BYREF | VT_VARIANT;
    return;
  }
  case 3: {  // an array of values or of VARIANTs
    const VARTYPE element = how & 0x80 ? VARTYPE(VT_VARIANT) : type;
    V_ARRAY(&target) = takeArray(input, storage, element, depth);
    V_VT(&target) = VT_ARRAY | element;
    return;
  }
  default:  // a type code no host should send, with no payload to follow
    V_VT(&target) = static_cast<VARTYPE>(input.word() & 0x0FFF);
    if (V_VT(&target) == VT_RECORD) {
      V_VT(&target) = VT_EMPTY;
    }
    return;
  }
}

/// Reads a value the way a member's parameter is read, as each kind.
void convertEveryWay(const VARIANT& variant) {
  const Value value = com::valueOfVariant(variant);
  platform::Text text;
  int16_t contexts = 0;
  int32_t index = 0;
  bool flag = false;
  brenn::addin::toText(value, text);
  brenn::addin::toInt16(value, contexts);
  brenn::addin::toInt32(value, index);
  brenn::addin::toBool(value, flag);
  VARIANT stored;
  if (SUCCEEDED(com::storeValue(value, com::TrueValue::Automation, &stored))) {
    VariantClear(&stored);
  }
}

/// A member whose call touches no file: ParseFile and EnableDebugMode would read and write
/// wherever the input's texts point.
DISPID takeMember(fuzz::FuzzInput& input) {
  const int32_t member = static_cast<int32_t>(input.byte() % 56) - 2;
  if (member == static_cast<int32_t>(Member::ParseFile) ||
      member == static_cast<int32_t>(Member::EnableDebugMode)) {
    return static_cast<int32_t>(Member::Version);
  }
  return member;
}

void callThroughIDispatch(fuzz::FuzzInput& input, Storage& storage, com::CAddIn& object) {
  const DISPID member = takeMember(input);
  const WORD flags = input.byte() & 0x0F;
  std::vector<VARIANTARG> arguments(input.byte() % 5);
  for (VARIANTARG& argument : arguments) {
    VariantInit(&argument);
    fill(input, storage, argument, 0);
  }
  std::vector<DISPID> named(input.byte() % 3, DISPID_PROPERTYPUT);
  DISPPARAMS params = {arguments.data(), named.data(), static_cast<UINT>(arguments.size()),
                       static_cast<UINT>(std::min(named.size(), arguments.size()))};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception = {};
  UINT argError = 0;
  object.Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                input.byte() & 1 ? &result : nullptr, &exception, &argError);
  VariantClear(&result);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  for (VARIANTARG& argument : arguments) {
    VariantClear(&argument);
  }
}

void callThroughTheHostRoute(fuzz::FuzzInput& input, Storage& storage, com::CAddIn& object) {
  const LONG member = takeMember(input);
  const uint8_t how = input.byte();
  VARIANT& holder = storage.variant();
  SAFEARRAY* array = takeArray(input, storage, how & 1 ? VT_VARIANT : VT_I4, 0);
  V_ARRAY(&holder) = array;
  V_VT(&holder) = VT_ARRAY | (how & 1 ? VT_VARIANT : VT_I4);
  com::readParameters(array, 3);
  if (how & 2) {
    VARIANT result;
    VariantInit(&result);
    object.CallAsFunc(member, &result, &array);
    VariantClear(&result);
  } else {
    object.CallAsProc(member, &array);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  Storage storage;
  com::CAddIn* object = new com::CAddIn(nullptr);
  for (int step = 0; step < 16 && !input.empty(); ++step) {
    switch (input.byte() % 3) {
    case 0: {
      VARIANT& value = storage.variant();
      fill(input, storage, value, 0);
      convertEveryWay(value);
      break;
    }
    case 1:
      callThroughIDispatch(input, storage, *object);
      break;
    default:
      callThroughTheHostRoute(input, storage, *object);
      break;
    }
  }
  object->Release();
  return 0;
}
