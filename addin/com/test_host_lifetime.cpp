// The object's life as a host sees it: creation, handshake, interfaces, aggregation and the
// library's unload counts.
#include <windows.h>

#include "addin/com/test_host_support.h"

namespace brenn::addin::com::test {
namespace {

using Lifetime = HostTest;

// Checks the reference counts, interface identity and failure codes of the COM object from the
// host's side. Objects come from the fixture's create, from a class factory or from
// CoCreateInstance with an outer object, and are held as raw pointers. The explicit Release calls
// are thus part of what is tested: the counts read after them show whether the object took and
// gave back its references correctly.
TEST_F(Lifetime, InitHoldsTheFourHostInterfacesUntilDone) {
  HostConnection connection(true);
  IInitDone* object = create<IInitDone>(IID_IInitDone);
  ASSERT_NE(nullptr, object);
  ASSERT_EQ(S_OK, object->Init(&connection));
  EXPECT_EQ(std::vector<std::wstring>{L"AddIn.BrennParser"}, connection.profiles());
  // One reference belongs to the connection's owner and four to the object: 1 + 4 = 5. Done brings
  // it back to 1 while the object itself is still alive.
  EXPECT_EQ(5u, connection.references()) << "error log, profile, status line, event queue";
  ASSERT_EQ(S_OK, object->Done());
  EXPECT_EQ(1u, connection.references());
  object->Release();
}

// Neither a connection without the host interfaces nor a null one makes Init fail, and the members
// still work afterwards. The count of 1 shows that no reference to the connection is kept.
TEST_F(Lifetime, WorksWithAConnectionThatOffersNothing) {
  HostConnection connection(false);
  IInitDone* object = create<IInitDone>(IID_IInitDone);
  ASSERT_NE(nullptr, object);
  EXPECT_EQ(S_OK, object->Init(&connection));
  EXPECT_EQ(S_OK, object->Init(nullptr));
  EXPECT_TRUE(connection.profiles().empty());
  EXPECT_EQ(1u, connection.references());

  ILanguageExtender* extender = nullptr;
  ASSERT_EQ(S_OK, object->QueryInterface(IID_ILanguageExtender, (void**)&extender));
  EXPECT_EQ(L"VT_BSTR:1.0.0.7", callFunc(extender, L"Version"));
  extender->Release();
  EXPECT_EQ(S_OK, object->Done());
  object->Release();
}

TEST_F(Lifetime, GetInfoAndRegisterExtensionAs) {
  IInitDone* object = create<IInitDone>(IID_IInitDone);
  ASSERT_NE(nullptr, object);
  // The caller supplies the array, and GetInfo puts the version into its element 0.
  SAFEARRAY* info = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  ASSERT_EQ(S_OK, object->GetInfo(&info));
  Variant version;
  LONG index = 0;
  SafeArrayGetElement(info, &index, &version.value);
  EXPECT_EQ(L"VT_I4:1000", describe(version.value));
  SafeArrayDestroy(info);

  // With no element to hold the version GetInfo has to fail; the test leaves the exact code open.
  SAFEARRAY* empty = SafeArrayCreateVector(VT_VARIANT, 0, 0);
  EXPECT_NE(S_OK, object->GetInfo(&empty));
  SafeArrayDestroy(empty);
  EXPECT_EQ(E_POINTER, object->GetInfo(nullptr));

  ILanguageExtender* extender = nullptr;
  ASSERT_EQ(S_OK, object->QueryInterface(IID_ILanguageExtender, (void**)&extender));
  BSTR name = nullptr;
  ASSERT_EQ(S_OK, extender->RegisterExtensionAs(&name));
  EXPECT_EQ(std::wstring(L"BrennParser"), std::wstring(name, SysStringLen(name)));
  SysFreeString(name);
  EXPECT_EQ(E_POINTER, extender->RegisterExtensionAs(nullptr));
  extender->Release();
  object->Release();
}

// COM identity requires that asking any interface for IUnknown yields the same pointer, which is
// how a client tells whether two interfaces belong to one object.
TEST_F(Lifetime, ServesExactlyItsFourInterfacesWithOneIdentity) {
  IUnknown* object = create<IUnknown>(IID_IUnknown);
  ASSERT_NE(nullptr, object);
  for (const IID* iid :
       {&IID_IInitDone, &IID_ILanguageExtender, &IID_IPropertyPage, &IID_IDispatch}) {
    IUnknown* facet = nullptr;
    ASSERT_EQ(S_OK, object->QueryInterface(*iid, (void**)&facet));
    IUnknown* identity = nullptr;
    ASSERT_EQ(S_OK, facet->QueryInterface(IID_IUnknown, (void**)&identity));
    EXPECT_EQ(object, identity);
    identity->Release();
    facet->Release();
  }
  for (const IID* iid : {&IID_IPersist, &IID_IClassFactory, &IID_IPropertyProfile}) {
    // Starts out non-null, so the later check proves that the failed query cleared it.
    void* none = &object;
    EXPECT_EQ(E_NOINTERFACE, object->QueryInterface(*iid, &none));
    EXPECT_EQ(nullptr, none);
  }
  object->Release();
}

// Takes away the factory, the object and the lock one after another, so each S_FALSE can be put
// down to what is still left.
TEST_F(Lifetime, CanUnloadOnlyWithoutObjectsAndLocks) {
  Library library;
  EXPECT_EQ(S_OK, library.canUnloadNow());
  IClassFactory* factory = nullptr;
  ASSERT_EQ(S_OK, library.getClassObject(CLSID_AddIn, IID_IClassFactory, (void**)&factory));
  EXPECT_EQ(S_FALSE, library.canUnloadNow()) << "factory alive";

  IUnknown* object = nullptr;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, (void**)&object));
  ASSERT_EQ(S_OK, factory->LockServer(TRUE));
  factory->Release();
  EXPECT_EQ(S_FALSE, library.canUnloadNow()) << "object alive, server locked";
  object->Release();
  EXPECT_EQ(S_FALSE, library.canUnloadNow()) << "server locked";

  // The first factory is gone, so the lock is undone through a new one. This works only because
  // locks are counted for the library, not for each factory.
  ASSERT_EQ(S_OK, library.getClassObject(CLSID_AddIn, IID_IClassFactory, (void**)&factory));
  factory->LockServer(FALSE);
  factory->Release();
  EXPECT_EQ(S_OK, library.canUnloadNow());

  void* none = &object;
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
            library.getClassObject(IID_IInitDone, IID_IClassFactory, &none));
  EXPECT_EQ(nullptr, none);
}

/// An object that aggregates the add-in, as a host's wrapper would.
class Outer final : public IUnknown {
 public:
  // Answers IUnknown itself and passes other interfaces to the inner object. Forwarding IUnknown
  // as well would expose the inner identity.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    return inner->QueryInterface(riid, ppv);
  }
  // Only counts: the object lives on the test's stack, so reaching zero must not delete it.
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }

  ULONG references = 1;
  IUnknown* inner = nullptr;
};

TEST_F(Lifetime, CanBeAggregated) {
  Outer outer;
  // An aggregated object has to be created through IUnknown. The pointer received is the inner
  // object's own IUnknown, which controls its lifetime apart from the outer count.
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_AddIn, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   (void**)&outer.inner));
  ILanguageExtender* extender = nullptr;
  ASSERT_EQ(S_OK, outer.QueryInterface(IID_ILanguageExtender, (void**)&extender));
  // The outer object starts at 1, and the interface handed out by the inner one adds 1 to it.
  EXPECT_EQ(2u, outer.references) << "the inner object counts on the outer one";
  IUnknown* identity = nullptr;
  ASSERT_EQ(S_OK, extender->QueryInterface(IID_IUnknown, (void**)&identity));
  EXPECT_EQ(&outer, identity);
  identity->Release();
  EXPECT_EQ(L"VT_BSTR:1.0.0.7", callFunc(extender, L"Version"));
  extender->Release();
  EXPECT_EQ(1u, outer.references);
  // The inner object's own count held just this reference, so zero here means that it is gone.
  EXPECT_EQ(0u, outer.inner->Release());

  // Asking for another interface than IUnknown while aggregating is refused, and the output
  // pointer is cleared.
  void* none = &outer;
  EXPECT_EQ(CLASS_E_NOAGGREGATION,
            CoCreateInstance(CLSID_AddIn, &outer, CLSCTX_INPROC_SERVER, IID_IInitDone, &none));
  EXPECT_EQ(nullptr, none);
}

}  // namespace
}  // namespace brenn::addin::com::test
