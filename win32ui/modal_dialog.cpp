// The modal loop, the dialog procedure that routes messages to the overrides, and data exchange.
#include "win32ui/modal_dialog.h"

#include <string>

#include "platform/wide_text.h"
#include "win32ui/dialog_app.h"

namespace win32ui {

void DataExchange::text(int id, platform::Text& value) {
  HWND control = GetDlgItem(dialog_, id);
  if (!saving_) {
    SetWindowTextW(control, platform::toWide(value).c_str());
    return;
  }
  std::wstring buffer(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  const int length = GetWindowTextW(control, buffer.data(), static_cast<int>(buffer.size()));
  value = platform::fromWide(std::wstring_view(buffer.data(), static_cast<size_t>(length)));
}

// The loop is the program's own rather than the system's modal loop so that destroying the
// window ends it the same way on every system, as closing the main window should.
INT_PTR ModalDialog::doModal() {
  ended_ = false;
  result_ = 0;
  CreateDialogParamW(DialogApp::current().instance(), MAKEINTRESOURCEW(templateId_), nullptr,
                     dialogProc, reinterpret_cast<LPARAM>(this));
  if (!window_)
    return -1;
  MSG message;
  while (!ended_ && IsWindow(window_)) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0)
        PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (!IsDialogMessageW(window_, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (IsWindow(window_))
    DestroyWindow(window_);
  window_ = nullptr;
  return result_;
}

// Filling a field makes it report a change, whose handler may ask for the fields to be saved;
// saving then would overwrite the members not yet filled in with the old texts of their fields.
// The nested request is dropped: once filled, the fields hold the members anyway.
void ModalDialog::updateData(bool saving) {
  if (exchanging_)
    return;
  exchanging_ = true;
  DataExchange exchange(window_, saving);
  doDataExchange(exchange);
  exchanging_ = false;
}

void ModalDialog::doDataExchange(DataExchange&) {}

bool ModalDialog::onInitDialog() {
  updateData(false);
  return true;
}

void ModalDialog::onOK() { endDialog(IDOK); }

void ModalDialog::onCancel() { endDialog(IDCANCEL); }

bool ModalDialog::onCommand(int, int) { return false; }

bool ModalDialog::onMessage(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

void ModalDialog::endDialog(INT_PTR result) {
  result_ = result;
  ended_ = true;
}

INT_PTR CALLBACK ModalDialog::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
    reinterpret_cast<ModalDialog*>(lParam)->window_ = window;
  }
  auto* dialog = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages before WM_INITDIALOG (the font, the frame) find no dialog object yet.
  if (!dialog)
    return FALSE;
  if (message == WM_NCDESTROY)
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return dialog->handleMessage(message, wParam, lParam);
}

INT_PTR ModalDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG)
    return onInitDialog();
  if (message == WM_COMMAND)
    return handleCommand(LOWORD(wParam), HIWORD(wParam));
  INT_PTR result = FALSE;
  return onMessage(message, wParam, lParam, result) ? result : FALSE;
}

bool ModalDialog::handleCommand(int id, int code) {
  if (onCommand(id, code))
    return true;
  if (id == IDOK) {
    onOK();
    return true;
  }
  if (id == IDCANCEL) {
    onCancel();
    return true;
  }
  return false;
}

}  // namespace win32ui
