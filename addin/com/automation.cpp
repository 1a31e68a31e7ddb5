// The members as automation clients reach them through IDispatch.
#include "addin/com/automation.h"

#include <vector>

#include "addin/com/add_in_app.h"
#include "addin/com/addin_lib.h"
#include "addin/com/variant_value.h"

namespace brenn::addin::com {

namespace {

/// The source an automation client shows beside an exception's text.
constexpr wchar_t kExceptionSource[] = L"AddIn.BrennParser";

/// Reads the arguments in the member's order; DISPPARAMS holds them last first. A parameter
/// the caller left out (VT_ERROR with DISP_E_PARAMNOTFOUND) refuses the call: no member has
/// an optional parameter.
HRESULT readArguments(const DISPPARAMS& params, std::vector<Value>& values, UINT* argError) {
  for (UINT i = 0; i < params.cArgs; ++i) {
    const UINT position = params.cArgs - 1 - i;
    const VARIANT& argument = params.rgvarg[position];
    if (V_VT(&argument) == VT_ERROR && V_ERROR(&argument) == DISP_E_PARAMNOTFOUND) {
      if (argError != nullptr) {
        *argError = position;
      }
      return DISP_E_PARAMNOTOPTIONAL;
    }
    values.push_back(valueOfVariant(argument));
  }
  return S_OK;
}

}  // namespace

HRESULT findDispatchIds(const LPOLESTR* names, UINT count, DISPID* ids) {
  if (names == nullptr || ids == nullptr) {
    return E_POINTER;
  }
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    if (i == 0 && names[0] != nullptr) {
      const platform::TextView name(reinterpret_cast<const char16_t*>(names[0]));
      int32_t member = MemberDispatch::findMethodAnyCase(name);
      ids[0] = member >= 0 ? member : DISPID_UNKNOWN;
    }
    if (ids[i] == DISPID_UNKNOWN) {
      hr = DISP_E_UNKNOWNNAME;
    }
  }
  return hr;
}

HRESULT invokeMember(MemberDispatch& dispatch, DISPID member, WORD flags, const DISPPARAMS& params,
                     VARIANT* result, UINT* argError) {
  if (member < 0 || member >= MemberDispatch::memberCount()) {
    return DISP_E_MEMBERNOTFOUND;
  }
  // Every member is a method; a client that reads it as a property makes the same call, and
  // there is nothing to assign.
  if ((flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0) {
    return DISP_E_MEMBERNOTFOUND;
  }
  if (params.cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  if (static_cast<int32_t>(params.cArgs) != MemberDispatch::paramCount(member)) {
    return DISP_E_BADPARAMCOUNT;
  }
  std::vector<Value> values;
  HRESULT hr = readArguments(params, values, argError);
  if (FAILED(hr)) {
    return hr;
  }
  Value value;
  const InvokeOutcome outcome = dispatch.invoke(member, values, value);
  switch (outcome.status) {
  case InvokeOutcome::Status::UnknownMember:
    return DISP_E_MEMBERNOTFOUND;
  case InvokeOutcome::Status::BadParamCount:
    return DISP_E_BADPARAMCOUNT;
  case InvokeOutcome::Status::TypeMismatch:
    if (argError != nullptr) {
      *argError = params.cArgs - 1 - static_cast<UINT>(outcome.param);
    }
    return DISP_E_TYPEMISMATCH;
  case InvokeOutcome::Status::Done:
    break;
  }
  return result != nullptr ? storeValue(value, TrueValue::Automation, result) : S_OK;
}

HRESULT raiseException(HRESULT failure, platform::TextView description, EXCEPINFO* exception) {
  if (exception != nullptr) {
    *exception = EXCEPINFO{};
    exception->scode = failure;
    exception->bstrSource = SysAllocString(kExceptionSource);
    exception->bstrDescription = newBstr(description);
  }
  return DISP_E_EXCEPTION;
}

HRESULT loadDispatchTypeInfo(ITypeInfo** info) {
  *info = nullptr;
  wchar_t path[MAX_PATH];
  if (!theApp().modulePath(path, MAX_PATH)) {
    return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  }
  ITypeLib* library = nullptr;
  HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, &library);
  if (FAILED(hr)) {
    return hr;
  }
  hr = library->GetTypeInfoOfGuid(DIID_DBrennParser, info);
  library->Release();
  return hr;
}

}  // namespace brenn::addin::com
