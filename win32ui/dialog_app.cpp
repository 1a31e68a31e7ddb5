// The application object and the program entry point that runs it.
#include "win32ui/dialog_app.h"

namespace win32ui {
namespace {

DialogApp* theApp = nullptr;

// On failure the length is 0 and the name comes out empty.
std::wstring executableBaseName() {
  wchar_t path[MAX_PATH + 1] = L"";
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  const size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos)
    name.erase(0, slash + 1);
  // Searched only after the folder is gone, so C:\v1.2\tool gives "tool", not "C:\v1"; my.tool.exe
  // gives "my.tool".
  const size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos)
    name.erase(dot);
  return name;
}

}  // namespace

DialogApp::DialogApp() { theApp = this; }

DialogApp::~DialogApp() { theApp = nullptr; }

DialogApp& DialogApp::current() { return *theApp; }

int DialogApp::run(HINSTANCE instance) {
  instance_ = instance;
  appName_ = executableBaseName();
  // Comes last because doModal reads the instance set above.
  initInstance();
  return 0;
}

}  // namespace win32ui

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // Globals are constructed before entry, so theApp is already set here.
  return win32ui::DialogApp::current().run(instance);
}
