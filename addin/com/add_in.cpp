// The add-in object the host creates: identity, handshake, members and property page.
#include "addin/com/add_in.h"

#include "addin/com/add_in_app.h"
#include "addin/com/automation.h"
#include "addin/com/com_guard.h"
#include "addin/com/variant_value.h"

namespace brenn::addin::com {

namespace {

// Implements one COM object whose interfaces share a single identity and reference count.
// Reference calls on a served interface go to controller_, which is either an outer object or
// inner_; inner_ leads to the inner functions, where the count lives and the object deletes
// itself. Init collects interfaces from the host's connection, and Done or the destructor gives
// them back. Host calls and IDispatch calls both end in dispatch_: a name is first turned into a
// member number, then the arguments become a vector of Value.
constexpr char16_t kExtensionName[] = u"BrennParser";
constexpr wchar_t kProfileName[] = L"AddIn.BrennParser";
/// What GetInfo reports to the host: the version of the add-in protocol the object speaks.
constexpr LONG kProtocolVersion = 1000;

/// One interface the object serves, with the cast that finds it in the object.
struct InterfaceEntry {
  const IID* iid;
  IUnknown* (*find)(CAddIn*);
};

// The cast goes through Interface first because CAddIn inherits IUnknown several times over, and
// converting straight to IUnknown would be ambiguous. The result is the IUnknown part of that
// interface, so its address is also the interface pointer to hand out.
template <class Interface>
IUnknown* facet(CAddIn* object) {
  return static_cast<Interface*>(object);
}

/// The interfaces QueryInterface serves after IUnknown: first the host's, in the order it
/// expects them, then the automation clients'.
const InterfaceEntry kInterfaces[] = {
    {&IID_IInitDone, facet<IInitDone>},
    {&IID_ILanguageExtender, facet<ILanguageExtender>},
    {&IID_IPropertyPage, facet<IPropertyPage>},
    {&IID_IDispatch, facet<IDispatch>},
};

/// Asks the host's connection for one of its interfaces; null when it has none.
template <class Interface>
Interface* hostInterface(IDispatch* connection, REFIID iid) {
  void* found = nullptr;
  // A successful QueryInterface has already added a reference, so the caller owns the returned
  // pointer and must release it. A missing connection and an unsupported interface look the same
  // to the caller.
  if (connection == nullptr || FAILED(connection->QueryInterface(iid, &found))) {
    return nullptr;
  }
  return static_cast<Interface*>(found);
}

// Takes the pointer by reference so that the field itself becomes null, which makes a second
// release of the same field a no-op.
template <class Interface>
void releaseAndForget(Interface*& reference) {
  if (reference != nullptr) {
    reference->Release();
    reference = nullptr;
  }
}

// Callers check target for null first. On success the string belongs to whoever called the COM
// method; on a failed allocation target holds null.
HRESULT storeBstr(platform::TextView text, BSTR* target) {
  *target = newBstr(text);
  return *target != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// The outer object is kept without AddRef: it already owns this object through inner_, and a
// counted reference back would keep both alive for ever. Counting the object in theApp keeps the
// library loaded while it lives.
CAddIn::CAddIn(IUnknown* outer) : controller_(outer != nullptr ? outer : &inner_) {
  theApp().objectCreated();
}

CAddIn::~CAddIn() {
  releaseHostInterfaces();
  releaseAndForget(typeInfo_);
  theApp().objectDestroyed();
}

HRESULT CAddIn::innerQueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) {
    return E_POINTER;
  }
  *ppv = nullptr;
  // COM compares IUnknown pointers to decide whether two interfaces belong to one object, so this
  // answer must be the same pointer each time. It is inner_ and not a facet, because an outer
  // object needs references that do not come back to itself.
  if (riid == IID_IUnknown) {
    *ppv = static_cast<IUnknown*>(&inner_);
    innerAddRef();
    return S_OK;
  }
  for (const InterfaceEntry& entry : kInterfaces) {
    if (riid == *entry.iid) {
      IUnknown* found = entry.find(this);
      // Counts through the interface, not with innerAddRef: when aggregated, this reference
      // belongs to the outer object, and the client's later Release goes there too.
      found->AddRef();
      *ppv = found;
      return S_OK;
    }
  }
  return E_NOINTERFACE;
}

ULONG CAddIn::innerAddRef() { return InterlockedIncrement(&references_); }

ULONG CAddIn::innerRelease() {
  // The new count is kept in a local because references_ no longer exists after the delete.
  LONG left = InterlockedDecrement(&references_);
  if (left == 0) {
    delete this;
  }
  return left;
}

STDMETHODIMP CAddIn::InnerUnknown::QueryInterface(REFIID riid, void** ppv) {
  return owner_.innerQueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CAddIn::InnerUnknown::AddRef() { return owner_.innerAddRef(); }

STDMETHODIMP_(ULONG) CAddIn::InnerUnknown::Release() { return owner_.innerRelease(); }

STDMETHODIMP CAddIn::QueryInterface(REFIID riid, void** ppv) {
  return controller_->QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CAddIn::AddRef() { return controller_->AddRef(); }

STDMETHODIMP_(ULONG) CAddIn::Release() { return controller_->Release(); }

// IInitDone

STDMETHODIMP CAddIn::Init(IDispatch* pConnection) {
  // A second Init replaces what the first one obtained.
  releaseHostInterfaces();
  // Each of these may end up null, and Init succeeds all the same, so code that uses them must
  // test first.
  errorLog_ = hostInterface<IErrorLog>(pConnection, IID_IErrorLog);
  profile_ = hostInterface<IPropertyProfile>(pConnection, IID_IPropertyProfile);
  statusLine_ = hostInterface<IStatusLine>(pConnection, IID_IStatusLine);
  asyncEvent_ = hostInterface<IAsyncEvent>(pConnection, IID_IAsyncEvent);
  if (profile_ != nullptr) {
    BSTR name = SysAllocString(kProfileName);
    if (name != nullptr) {
      profile_->RegisterProfileAs(name);
      SysFreeString(name);
    }
  }
  return S_OK;
}

STDMETHODIMP CAddIn::Done() {
  releaseHostInterfaces();
  return S_OK;
}

STDMETHODIMP CAddIn::GetInfo(SAFEARRAY** pInfo) {
  if (pInfo == nullptr || *pInfo == nullptr) {
    return E_POINTER;
  }
  LONG lower = 0;
  // The host's array may start at any index: with a lower bound of 1 the version goes to element
  // 1, with 0 to element 0.
  HRESULT hr = SafeArrayGetLBound(*pInfo, 1, &lower);
  if (FAILED(hr)) {
    return hr;
  }
  VARIANT version;
  VariantInit(&version);
  V_VT(&version) = VT_I4;
  V_I4(&version) = kProtocolVersion;
  return SafeArrayPutElement(*pInfo, &lower, &version);
}

void CAddIn::releaseHostInterfaces() {
  releaseAndForget(statusLine_);
  releaseAndForget(profile_);
  releaseAndForget(errorLog_);
  releaseAndForget(asyncEvent_);
}

// ILanguageExtender

STDMETHODIMP CAddIn::RegisterExtensionAs(BSTR* bstrExtensionName) {
  if (bstrExtensionName == nullptr) {
    return E_POINTER;
  }
  return storeBstr(kExtensionName, bstrExtensionName);
}

STDMETHODIMP CAddIn::GetNProps(LONG* plProps) {
  if (plProps == nullptr) {
    return E_POINTER;
  }
  *plProps = 0;
  return S_OK;
}

STDMETHODIMP CAddIn::FindProp(BSTR, LONG* plPropNum) {
  if (plPropNum == nullptr) {
    return E_POINTER;
  }
  *plPropNum = -1;
  return S_FALSE;
}

STDMETHODIMP CAddIn::GetPropName(LONG, LONG, BSTR* pbstrPropName) {
  if (pbstrPropName == nullptr) {
    return E_POINTER;
  }
  return storeBstr(u"", pbstrPropName);
}

STDMETHODIMP CAddIn::GetPropVal(LONG, VARIANT* pvarPropVal) {
  if (pvarPropVal == nullptr) {
    return E_POINTER;
  }
  VariantInit(pvarPropVal);
  return S_OK;
}

STDMETHODIMP CAddIn::SetPropVal(LONG, VARIANT*) { return S_OK; }

// The object has no properties, so none is readable or writable.
STDMETHODIMP CAddIn::IsPropReadable(LONG, BOOL* pboolPropRead) {
  if (pboolPropRead == nullptr) {
    return E_POINTER;
  }
  *pboolPropRead = FALSE;
  return S_OK;
}

STDMETHODIMP CAddIn::IsPropWritable(LONG, BOOL* pboolPropWrite) {
  if (pboolPropWrite == nullptr) {
    return E_POINTER;
  }
  *pboolPropWrite = FALSE;
  return S_OK;
}

STDMETHODIMP CAddIn::GetNMethods(LONG* plMethods) {
  if (plMethods == nullptr) {
    return E_POINTER;
  }
  *plMethods = MemberDispatch::memberCount();
  return S_OK;
}

// The number is set to -1 before the lookup, so an exception also reads as not found. S_FALSE is a
// success code, so a caller that tests only for failure must look at the number. The match is made
// by findMethod, whereas GetIDsOfNames uses findMethodAnyCase.
STDMETHODIMP CAddIn::FindMethod(BSTR bstrMethodName, LONG* plMethodNum) {
  if (plMethodNum == nullptr) {
    return E_POINTER;
  }
  *plMethodNum = -1;
  return guarded([&] {
    *plMethodNum = MemberDispatch::findMethod(textOfBstr(bstrMethodName));
    return *plMethodNum >= 0 ? S_OK : S_FALSE;
  });
}

STDMETHODIMP CAddIn::GetMethodName(LONG lMethodNum, LONG lMethodAlias, BSTR* pbstrMethodName) {
  if (pbstrMethodName == nullptr) {
    return E_POINTER;
  }
  *pbstrMethodName = nullptr;
  return guarded([&] {
    platform::Text name = MemberDispatch::methodName(lMethodNum, lMethodAlias);
    HRESULT hr = storeBstr(name, pbstrMethodName);
    if (FAILED(hr)) {
      return hr;
    }
    return name.empty() ? S_FALSE : S_OK;
  });
}

STDMETHODIMP CAddIn::GetNParams(LONG lMethodNum, LONG* plParams) {
  if (plParams == nullptr) {
    return E_POINTER;
  }
  *plParams = MemberDispatch::paramCount(lMethodNum);
  return S_OK;
}

STDMETHODIMP CAddIn::GetParamDefValue(LONG, LONG, VARIANT* pvarParamDefValue) {
  if (pvarParamDefValue == nullptr) {
    return E_POINTER;
  }
  VariantInit(pvarParamDefValue);
  return S_OK;
}

STDMETHODIMP CAddIn::HasRetVal(LONG lMethodNum, BOOL* pboolRetValue) {
  if (pboolRetValue == nullptr) {
    return E_POINTER;
  }
  *pboolRetValue = MemberDispatch::hasReturnValue(lMethodNum) ? TRUE : FALSE;
  return S_OK;
}

STDMETHODIMP CAddIn::CallAsProc(LONG lMethodNum, SAFEARRAY** paParams) {
  return guarded([&] {
    // A missing parameter array is passed on as a null one, together with the member's own
    // parameter count.
    std::vector<Value> params = readParameters(paParams != nullptr ? *paParams : nullptr,
                                               MemberDispatch::paramCount(lMethodNum));
    return dispatch_.callAsProc(lMethodNum, params) ? S_OK : S_FALSE;
  });
}

STDMETHODIMP CAddIn::CallAsFunc(LONG lMethodNum, VARIANT* pvarRetValue, SAFEARRAY** paParams) {
  if (pvarRetValue == nullptr) {
    return E_POINTER;
  }
  // VariantInit, not VariantClear: the out variant may hold garbage, and clearing that would free
  // a random pointer. It also leaves VT_EMPTY when the member is refused below.
  VariantInit(pvarRetValue);
  return guarded([&] {
    std::vector<Value> params = readParameters(paParams != nullptr ? *paParams : nullptr,
                                               MemberDispatch::paramCount(lMethodNum));
    Value result;
    if (!dispatch_.callAsFunc(lMethodNum, params, result)) {
      return S_FALSE;
    }
    // The form of true depends on the caller: here it follows the add-in protocol, while Invoke's
    // path through invokeMember asks for TrueValue::Automation.
    return storeValue(result, TrueValue::AddInProtocol, pvarRetValue);
  });
}

// IPropertyPage

STDMETHODIMP CAddIn::SetPageSite(IPropertyPageSite* pPageSite) {
  return page_.setPageSite(pPageSite);
}

STDMETHODIMP CAddIn::Activate(HWND hWndParent, LPCRECT pRect, BOOL) {
  return page_.activate(hWndParent, pRect);
}

STDMETHODIMP CAddIn::Deactivate() { return page_.deactivate(); }

STDMETHODIMP CAddIn::GetPageInfo(PROPPAGEINFO* pPageInfo) { return page_.getPageInfo(pPageInfo); }

STDMETHODIMP CAddIn::SetObjects(ULONG cObjects, IUnknown** ppUnk) {
  // Guarded because setObjects reserves room in a vector, which can throw std::bad_alloc.
  return guarded([&] { return page_.setObjects(cObjects, ppUnk); });
}

STDMETHODIMP CAddIn::Show(UINT nCmdShow) { return page_.show(nCmdShow); }

STDMETHODIMP CAddIn::Move(LPCRECT pRect) { return page_.move(pRect); }

STDMETHODIMP CAddIn::IsPageDirty() { return page_.isDirty() ? S_OK : S_FALSE; }

// The page shows no setting, so there is nothing to apply.
STDMETHODIMP CAddIn::Apply() { return S_OK; }

STDMETHODIMP CAddIn::Help(LPCOLESTR) { return E_NOTIMPL; }

STDMETHODIMP CAddIn::TranslateAccelerator(MSG* pMsg) {
  return page_.translateAccelerator(pMsg) ? S_OK : S_FALSE;
}

// IDispatch

STDMETHODIMP CAddIn::GetTypeInfoCount(UINT* pctinfo) {
  if (pctinfo == nullptr) {
    return E_POINTER;
  }
  *pctinfo = 1;
  return S_OK;
}

STDMETHODIMP CAddIn::GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) {
  if (ppTInfo == nullptr) {
    return E_POINTER;
  }
  *ppTInfo = nullptr;
  if (iTInfo != 0) {
    return DISP_E_BADINDEX;
  }
  return guarded([&] {
    HRESULT hr = typeInfo_ != nullptr ? S_OK : loadDispatchTypeInfo(&typeInfo_);
    if (SUCCEEDED(hr)) {
      // The object keeps its own reference in typeInfo_ for later calls, and the caller gets a
      // second one to release.
      typeInfo_->AddRef();
      *ppTInfo = typeInfo_;
    }
    return hr;
  });
}

STDMETHODIMP CAddIn::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                                   DISPID* rgDispId) {
  if (riid != IID_NULL) {
    return DISP_E_UNKNOWNINTERFACE;
  }
  return guarded([&] { return findDispatchIds(rgszNames, cNames, rgDispId); });
}

STDMETHODIMP CAddIn::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags,
                            DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                            UINT* puArgErr) {
  if (riid != IID_NULL) {
    return DISP_E_UNKNOWNINTERFACE;
  }
  if (pDispParams == nullptr || (pDispParams->cArgs != 0 && pDispParams->rgvarg == nullptr)) {
    return E_POINTER;
  }
  if (pVarResult != nullptr) {
    VariantInit(pVarResult);
  }
  HRESULT hr = guarded([&] {
    return invokeMember(dispatch_, dispIdMember, wFlags, *pDispParams, pVarResult, puArgErr);
  });
  // A refused call is reported as it stands; a call that failed while the member was carried
  // out becomes an exception whose text is the analyzer's last error.
  if (FAILED(hr) && HRESULT_FACILITY(hr) != FACILITY_DISPATCH) {
    // For example, DISP_E_TYPEMISMATCH (0x80020005) has facility 2, FACILITY_DISPATCH, and is
    // returned unchanged. E_OUTOFMEMORY (0x8007000E) has facility 7, so it goes into scode and the
    // client receives DISP_E_EXCEPTION.
    return raiseException(hr, analyzer_.getError(), pExcepInfo);
  }
  return hr;
}

}  // namespace brenn::addin::com
