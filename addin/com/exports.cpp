// The library's entry points: DllMain and the four exports of an in-process server.
#include <windows.h>

#include "addin/com/add_in_app.h"
#include "addin/com/class_factory.h"
#include "addin/com/com_guard.h"
#include "addin/com/registration.h"

using brenn::addin::com::guarded;
using brenn::addin::com::theApp;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    theApp().start(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    theApp().stop();
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  return brenn::addin::com::getClassObject(rclsid, riid, ppv);
}

STDAPI DllCanUnloadNow() { return theApp().canUnload() ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  return guarded([] {
    wchar_t path[MAX_PATH];
    if (!theApp().modulePath(path, MAX_PATH)) {
      return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    }
    return brenn::addin::com::registerServer(path);
  });
}

// Unregistration removes what it can and never reports a failure.
STDAPI DllUnregisterServer() {
  guarded([] {
    brenn::addin::com::unregisterServer();
    return S_OK;
  });
  return S_OK;
}
