// The application object of a dialog program: one per process, run from the program's entry point.
#pragma once

#include <windows.h>

#include <string>

namespace win32ui {

class DialogApp {
 public:
  /// Becomes the process's application object; a program defines exactly one, as a global.
  DialogApp();
  virtual ~DialogApp();
  DialogApp(const DialogApp&) = delete;
  DialogApp& operator=(const DialogApp&) = delete;

  /// The process's application object.
  static DialogApp& current();

  /// Learns the program's instance and name, then runs initInstance; gives the exit code.
  int run(HINSTANCE instance);

  HINSTANCE instance() const { return instance_; }
  /// Base name of the executable without folder and extension: the caption of message boxes
  /// that name no caption of their own.
  const std::wstring& appName() const { return appName_; }

 protected:
  /// The program's whole work: a dialog program shows its dialogs modally here and ends when
  /// this returns.
  virtual void initInstance() = 0;

 private:
  HINSTANCE instance_ = nullptr;
  std::wstring appName_;
};

}  // namespace win32ui
