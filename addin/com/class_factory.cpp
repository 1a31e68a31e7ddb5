// The class factory that creates add-in objects, stand-alone or aggregated.
#include "addin/com/class_factory.h"

#include <new>

#include "addin/com/add_in.h"
#include "addin/com/add_in_app.h"
#include "addin/com/addin_lib.h"
#include "addin/com/com_guard.h"

namespace brenn::addin::com {

// Hands out add-in objects to the host: getClassObject makes a factory for CLSID_AddIn, and
// CreateInstance makes the objects. Both start from one reference of their own, ask for the wanted
// interface and then drop that reference. A live factory counts in theApp and so keeps the library
// loaded.
ClassFactory::ClassFactory() { theApp().objectCreated(); }

ClassFactory::~ClassFactory() { theApp().objectDestroyed(); }

STDMETHODIMP ClassFactory::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) {
    return E_POINTER;
  }
  *ppv = nullptr;
  if (riid != IID_IUnknown && riid != IID_IClassFactory) {
    return E_NOINTERFACE;
  }
  *ppv = static_cast<IClassFactory*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) ClassFactory::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) ClassFactory::Release() {
  LONG left = InterlockedDecrement(&references_);
  if (left == 0) {
    delete this;
  }
  return left;
}

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  if (ppv == nullptr) {
    return E_POINTER;
  }
  *ppv = nullptr;
  // An aggregating outer object must hold the inner unknown, or it could never release us.
  if (pUnkOuter != nullptr && riid != IID_IUnknown) {
    return CLASS_E_NOAGGREGATION;
  }
  return guarded([&] {
    // The nothrow form covers only the allocation; an exception from the constructor is caught by
    // guarded.
    CAddIn* object = new (std::nothrow) CAddIn(pUnkOuter);
    if (object == nullptr) {
      return E_OUTOFMEMORY;
    }
    HRESULT hr = object->innerQueryInterface(riid, ppv);
    // Drops the creation reference. After a successful query the count has gone 1, 2, 1 and the
    // caller holds the object; after a failed one it goes from 1 to 0 and the object is deleted
    // here.
    object->innerRelease();
    return hr;
  });
}

STDMETHODIMP ClassFactory::LockServer(BOOL fLock) {
  theApp().lock(fLock != FALSE);
  return S_OK;
}

HRESULT getClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (ppv == nullptr) {
    return E_POINTER;
  }
  *ppv = nullptr;
  if (rclsid != CLSID_AddIn) {
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  return guarded([&] {
    ClassFactory* factory = new (std::nothrow) ClassFactory;
    if (factory == nullptr) {
      return E_OUTOFMEMORY;
    }
    HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
  });
}

}  // namespace brenn::addin::com
