// The add-in object the host creates: its handshake, its members (for the host and for
// automation clients) and its property page.
#pragma once

#include <ocidl.h>
#include <windows.h>

#include "addin/com/addin_lib.h"
#include "addin/com/property_page.h"
#include "addin/dispatch.h"
#include "analyzer/module_analyzer.h"

namespace brenn::addin::com {

class CAddIn final : public IInitDone,
                     public ILanguageExtender,
                     public IPropertyPage,
                     public IDispatch {
 public:
  /// `outer` is the aggregating object, or null for a stand-alone object. The object starts
  /// with one reference on its inner unknown.
  explicit CAddIn(IUnknown* outer);

  // The non-delegating unknown that the factory and an aggregating outer object hold.
  HRESULT innerQueryInterface(REFIID riid, void** ppv);
  ULONG innerAddRef();
  ULONG innerRelease();

  // IUnknown of every interface: forwarded to the controlling unknown.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IInitDone: the host calls Init right after creation and Done before its last release.
  STDMETHODIMP Init(IDispatch* pConnection) override;
  STDMETHODIMP Done() override;
  STDMETHODIMP GetInfo(SAFEARRAY** pInfo) override;

  // ILanguageExtender: the host's built-in language finds and calls the members through it.
  STDMETHODIMP RegisterExtensionAs(BSTR* bstrExtensionName) override;
  STDMETHODIMP GetNProps(LONG* plProps) override;
  STDMETHODIMP FindProp(BSTR bstrPropName, LONG* plPropNum) override;
  STDMETHODIMP GetPropName(LONG lPropNum, LONG lPropAlias, BSTR* pbstrPropName) override;
  STDMETHODIMP GetPropVal(LONG lPropNum, VARIANT* pvarPropVal) override;
  STDMETHODIMP SetPropVal(LONG lPropNum, VARIANT* varPropVal) override;
  STDMETHODIMP IsPropReadable(LONG lPropNum, BOOL* pboolPropRead) override;
  STDMETHODIMP IsPropWritable(LONG lPropNum, BOOL* pboolPropWrite) override;
  STDMETHODIMP GetNMethods(LONG* plMethods) override;
  STDMETHODIMP FindMethod(BSTR bstrMethodName, LONG* plMethodNum) override;
  STDMETHODIMP GetMethodName(LONG lMethodNum, LONG lMethodAlias, BSTR* pbstrMethodName) override;
  STDMETHODIMP GetNParams(LONG lMethodNum, LONG* plParams) override;
  STDMETHODIMP GetParamDefValue(LONG lMethodNum, LONG lParamNum,
                                VARIANT* pvarParamDefValue) override;
  STDMETHODIMP HasRetVal(LONG lMethodNum, BOOL* pboolRetValue) override;
  STDMETHODIMP CallAsProc(LONG lMethodNum, SAFEARRAY** paParams) override;
  STDMETHODIMP CallAsFunc(LONG lMethodNum, VARIANT* pvarRetValue, SAFEARRAY** paParams) override;

  // IPropertyPage: the host's settings dialog shows the page inside a window of its own.
  STDMETHODIMP SetPageSite(IPropertyPageSite* pPageSite) override;
  STDMETHODIMP Activate(HWND hWndParent, LPCRECT pRect, BOOL bModal) override;
  STDMETHODIMP Deactivate() override;
  STDMETHODIMP GetPageInfo(PROPPAGEINFO* pPageInfo) override;
  STDMETHODIMP SetObjects(ULONG cObjects, IUnknown** ppUnk) override;
  STDMETHODIMP Show(UINT nCmdShow) override;
  STDMETHODIMP Move(LPCRECT pRect) override;
  STDMETHODIMP IsPageDirty() override;
  STDMETHODIMP Apply() override;
  STDMETHODIMP Help(LPCOLESTR pszHelpDir) override;
  STDMETHODIMP TranslateAccelerator(MSG* pMsg) override;

  // IDispatch: script hosts and other automation clients find the members by name and call
  // them; GetTypeInfo describes them for tools that list an object's members.
  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
  STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                             DISPID* rgDispId) override;
  STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                      DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                      UINT* puArgErr) override;

 private:
  /// The identity of the object; an aggregating outer object holds this one.
  class InnerUnknown final : public IUnknown {
   public:
    explicit InnerUnknown(CAddIn& owner) : owner_(owner) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

   private:
    CAddIn& owner_;
  };

  ~CAddIn();
  void releaseHostInterfaces();

  PropertyPage page_;
  ModuleAnalyzer analyzer_;
  MemberDispatch dispatch_{analyzer_};
  IErrorLog* errorLog_ = nullptr;
  IPropertyProfile* profile_ = nullptr;
  IStatusLine* statusLine_ = nullptr;
  IAsyncEvent* asyncEvent_ = nullptr;
  /// Loaded from the type library on the first GetTypeInfo, released with the object.
  ITypeInfo* typeInfo_ = nullptr;
  InnerUnknown inner_{*this};
  IUnknown* controller_;
  LONG references_ = 1;
};

}  // namespace brenn::addin::com
