// Drives a dialog program in another process as a user would: starts it, finds its windows,
// types into its fields, clicks its buttons, and reads and closes its message boxes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tarvik::ui {

/// What a message box shows: caption, text, the ids of its buttons and whether it has an icon.
struct MessageBoxView {
  std::wstring caption;
  std::wstring text;
  std::vector<int> buttons;
  bool hasIcon = false;
};

/// The path of `fileName` in the folder of the running program.
std::wstring besideThisProgram(const std::wstring& fileName);

/// The text of a window of any process, asked of the window itself (edits and statics keep
/// their text where only their own process can read it directly).
std::wstring windowText(HWND window);
std::wstring className(HWND window);

/// Reads a message box: its text is the static control with id 0xFFFF.
MessageBoxView readMessageBox(HWND box);

/// Whether any control inside `window` shows `text`.
bool hasChildWithText(HWND window, const std::wstring& text);

/// Waits up to `milliseconds` for `window` to be destroyed.
bool waitUntilGone(HWND window, DWORD milliseconds);

class DialogProgram {
 public:
  DialogProgram() = default;
  ~DialogProgram() { stop(); }
  DialogProgram(const DialogProgram&) = delete;
  DialogProgram& operator=(const DialogProgram&) = delete;

  /// Starts `program` and waits for its dialog with `caption`; false if none appears.
  bool start(const std::wstring& program, const std::wstring& caption);

  HWND dialog() const { return dialog_; }
  HWND control(int id) const { return GetDlgItem(dialog_, id); }

  /// Sets a field's text as typing would: the edit tells the dialog of the change.
  void setText(int id, const std::wstring& text);
  std::wstring text(int id) const { return windowText(control(id)); }
  /// Waits for control `id` to show `text`, as after a modal window closes the program may
  /// still be on its way to filling the field; false after `milliseconds`.
  bool waitForText(int id, const std::wstring& text, DWORD milliseconds) const;

  /// Clicks a button without waiting for its handler, which may show a modal window.
  void click(int id);
  /// Presses and releases `key` with the focus in control `id`.
  void pressKey(int id, WPARAM key);

  /// Waits for a dialog-class window of the program other than its main dialog (a message
  /// box, the open-file dialog, the folder browser); null after `milliseconds`.
  HWND waitForPopup(DWORD milliseconds) const;

  /// Ends the program if it still runs and waits until it has gone, so that the files and folders
  /// it holds open (its current folder among them) are free again.
  void stop();

  /// Waits for the program to end; false if it still runs after `milliseconds`.
  bool waitForExit(DWORD milliseconds, DWORD& exitCode);

 private:
  HWND findWindow(const std::wstring* caption, HWND except) const;

  PROCESS_INFORMATION process_ = {};
  HWND dialog_ = nullptr;
};

}  // namespace tarvik::ui
