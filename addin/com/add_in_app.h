// The library's application object: its module handle and the counts that decide whether the
// host may unload it.
#pragma once

#include <windows.h>

namespace brenn::addin::com {

class CAddInApp {
 public:
  /// Called from DllMain when the host loads the library.
  void start(HINSTANCE instance);
  /// Called from DllMain when the host unloads the library.
  void stop();

  /// The library's own module: every resource (strings, dialog, type library) comes from it,
  /// never from the host's executable.
  HINSTANCE instance() const { return instance_; }
  /// The full path of the library file, as registration writes it.
  bool modulePath(wchar_t* path, DWORD capacity) const;

  /// Every COM object of the library (add-in objects and class factories) counts itself.
  void objectCreated() { InterlockedIncrement(&objects_); }
  void objectDestroyed() { InterlockedDecrement(&objects_); }
  /// IClassFactory::LockServer.
  void lock(bool locked);
  /// True when no object and no lock is alive.
  bool canUnload() const;

 private:
  HINSTANCE instance_ = nullptr;
  /// Read without a lock: an aligned LONG is read whole.
  volatile LONG objects_ = 0;
  volatile LONG locks_ = 0;
};

/// The one application object of the library.
CAddInApp& theApp();

}  // namespace brenn::addin::com
