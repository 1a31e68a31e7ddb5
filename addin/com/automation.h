// The members as automation clients (script hosts, other languages) reach them through
// IDispatch: names to dispatch ids, the arguments of DISPPARAMS to parameters, and the
// outcome of a call to the HRESULT and details that IDispatch::Invoke reports.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include "addin/dispatch.h"
#include "platform/text.h"

namespace brenn::addin::com {

/// GetIDsOfNames: `names[0]` is a member's English or Russian name in any letter case, and
/// its dispatch id is the member number; further names would be named parameters, which no
/// member has. Every name not found gets DISPID_UNKNOWN, and then the answer is
/// DISP_E_UNKNOWNNAME.
HRESULT findDispatchIds(const LPOLESTR* names, UINT count, DISPID* ids);

/// Invoke without the IDispatch wrapping: calls `member` with the arguments of `params`
/// (method call and property get alike), stores its value in `result` when given (true as
/// VARIANT_TRUE), and on a refused argument its position in `params.rgvarg` in `argError`
/// when given. A refusal of the call is a DISP_E_ code; any other failure means the member
/// could not be carried out.
HRESULT invokeMember(MemberDispatch& dispatch, DISPID member, WORD flags, const DISPPARAMS& params,
                     VARIANT* result, UINT* argError);

/// Fills `exception` (when given) for a member that could not be carried out: `failure` as
/// its code and `description` as its text; returns DISP_E_EXCEPTION.
HRESULT raiseException(HRESULT failure, platform::TextView description, EXCEPINFO* exception);

/// The description of the automation interface from the type library in the library's own
/// file; the caller owns the reference.
HRESULT loadDispatchTypeInfo(ITypeInfo** info);

}  // namespace brenn::addin::com
