// The library's application object: module handle and unload counts.
#include "addin/com/add_in_app.h"

namespace brenn::addin::com {

// Remembers the module handle and counts live objects and server locks; the library may be
// unloaded only when both counts are zero.
void CAddInApp::start(HINSTANCE instance) {
  instance_ = instance;
  objects_ = 0;
  locks_ = 0;
}

void CAddInApp::stop() { instance_ = nullptr; }

bool CAddInApp::modulePath(wchar_t* path, DWORD capacity) const {
  // The call returns capacity itself when it cuts the path short: with 260, the longest accepted
  // path has 259 characters.
  DWORD length = GetModuleFileNameW(instance_, path, capacity);
  return length != 0 && length < capacity;
}

void CAddInApp::lock(bool locked) {
  if (locked) {
    InterlockedIncrement(&locks_);
  } else {
    InterlockedDecrement(&locks_);
  }
}

bool CAddInApp::canUnload() const { return objects_ == 0 && locks_ == 0; }

CAddInApp& theApp() {
  static CAddInApp app;
  return app;
}

}  // namespace brenn::addin::com
