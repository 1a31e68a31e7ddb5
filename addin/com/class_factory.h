// The class factory that creates add-in objects, stand-alone or aggregated.
#pragma once

#include <unknwn.h>
#include <windows.h>

namespace brenn::addin::com {

class ClassFactory final : public IClassFactory {
 public:
  ClassFactory();

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IClassFactory: the host calls CreateInstance once per object it wants.
  STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
  STDMETHODIMP LockServer(BOOL fLock) override;

 private:
  ~ClassFactory();

  LONG references_ = 1;
};

/// DllGetClassObject: the factory of the add-in class, for no other class.
HRESULT getClassObject(REFCLSID rclsid, REFIID riid, void** ppv);

}  // namespace brenn::addin::com
