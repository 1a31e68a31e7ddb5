// A modal dialog on a template of the program's resources, with data exchange between its
// fields and the members that mirror them.
#pragma once

#include <windows.h>

#include "platform/text.h"

namespace win32ui {

/// One transfer between a dialog's fields and its members, in one direction.
class DataExchange {
 public:
  DataExchange(HWND dialog, bool saving) : dialog_(dialog), saving_(saving) {}

  /// Copies the text of control `id` into `value` when saving, else `value` into the control.
  void text(int id, platform::Text& value);

 private:
  HWND dialog_;
  bool saving_;
};

class ModalDialog {
 public:
  explicit ModalDialog(int templateId) : templateId_(templateId) {}
  virtual ~ModalDialog() = default;
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  /// Shows the dialog and runs its message loop until it ends by endDialog or by being
  /// destroyed; gives the endDialog result (0 if destroyed), or -1 if it could not be created.
  INT_PTR doModal();

  /// The dialog's window while it is shown, else null.
  HWND handle() const { return window_; }

  /// Moves the fields into the members (`saving`) or the members into the fields; a request made
  /// while a transfer is under way is ignored.
  void updateData(bool saving);

 protected:
  virtual void doDataExchange(DataExchange& exchange);
  /// Runs once the controls exist; returning true lets the system focus the first tab stop.
  virtual bool onInitDialog();
  /// Enter, or a button with id IDOK; ends the dialog with IDOK.
  virtual void onOK();
  /// Escape, the close box, or a button with id IDCANCEL; ends the dialog with IDCANCEL.
  virtual void onCancel();
  /// A notification from control `id`; returns whether it was handled.
  virtual bool onCommand(int id, int code);
  /// Any other message; returns whether it was handled, with the dialog procedure's answer
  /// in `result`.
  virtual bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

  void endDialog(INT_PTR result);

 private:
  static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool handleCommand(int id, int code);

  int templateId_;
  HWND window_ = nullptr;
  bool ended_ = false;
  bool exchanging_ = false;
  INT_PTR result_ = 0;
};

}  // namespace win32ui
