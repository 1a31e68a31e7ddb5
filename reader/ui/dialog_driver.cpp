// The driver's window search, input and message box reading.
#include "reader/ui/dialog_driver.h"

namespace tarvik::ui {
namespace {

constexpr DWORD kPollMilliseconds = 20;
constexpr DWORD kStartMilliseconds = 20000;
constexpr int kMessageTextId = 0xFFFF;

// Carries the conditions into the enumeration callback and the result back. A null caption accepts
// any caption, and a null `except` leaves out no window.
struct WindowSearch {
  DWORD processId;
  const std::wstring* caption;
  HWND except;
  HWND found;
};

// Returning TRUE goes on to the next window and FALSE stops, so the first match is kept. "#32770"
// is the system's window class for dialogs, message boxes included.
BOOL CALLBACK matchWindow(HWND window, LPARAM search) {
  auto& wanted = *reinterpret_cast<WindowSearch*>(search);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != wanted.processId || window == wanted.except || !IsWindowVisible(window) ||
      className(window) != L"#32770")
    return TRUE;
  // Compared last because reading the text sends a message and waits for the window's owner; by
  // now the window is known to belong to the driven process.
  if (wanted.caption && windowText(window) != *wanted.caption)
    return TRUE;
  wanted.found = window;
  return FALSE;
}

BOOL CALLBACK collectChild(HWND child, LPARAM view) {
  auto& box = *reinterpret_cast<MessageBoxView*>(view);
  if (!IsWindowVisible(child))
    return TRUE;
  const std::wstring kind = className(child);
  if (kind == L"Button")
    box.buttons.push_back(GetDlgCtrlID(child));
  // A static control that shows text answers this message with zero, so the icon's control is told
  // apart from the message's.
  if (kind == L"Static" && SendMessageW(child, STM_GETICON, 0, 0))
    box.hasIcon = true;
  return TRUE;
}

struct TextSearch {
  const std::wstring* text;
  bool found;
};

// `found` is overwritten for each child, so the enumeration has to stop at the first match or a
// later child would reset it.
BOOL CALLBACK matchChildText(HWND child, LPARAM search) {
  auto& wanted = *reinterpret_cast<TextSearch*>(search);
  wanted.found = windowText(child) == *wanted.text;
  return !wanted.found;
}

}  // namespace

// For a driver at C:\bin\driver.exe, "app.exe" gives C:\bin\app.exe; the + 1 keeps the backslash.
std::wstring besideThisProgram(const std::wstring& fileName) {
  wchar_t self[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self);
  return path.substr(0, path.find_last_of(L'\\') + 1) + fileName;
}

// Sends the messages itself because GetWindowTextW cannot read a control in another process. The
// length leaves out the terminator, hence one extra character in the buffer, which the final
// resize removes.
std::wstring windowText(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(copied));
  return text;
}

std::wstring className(HWND window) {
  wchar_t name[64] = L"";
  const int length = GetClassNameW(window, name, 64);
  return std::wstring(name, static_cast<size_t>(length));
}

MessageBoxView readMessageBox(HWND box) {
  MessageBoxView view;
  view.caption = windowText(box);
  view.text = windowText(GetDlgItem(box, kMessageTextId));
  EnumChildWindows(box, collectChild, reinterpret_cast<LPARAM>(&view));
  return view;
}

bool hasChildWithText(HWND window, const std::wstring& text) {
  TextSearch search = {&text, false};
  EnumChildWindows(window, matchChildText, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Time is counted in sleeps, so the real wait can be somewhat longer. A limit of 50 gives checks
// at 0, 20, 40 and 60 before it fails; a limit of 0 gives one check.
bool waitUntilGone(HWND window, DWORD milliseconds) {
  for (DWORD waited = 0; IsWindow(window); waited += kPollMilliseconds) {
    if (waited >= milliseconds)
      return false;
    Sleep(kPollMilliseconds);
  }
  return true;
}

// Clearing the handles at the end makes a second call do nothing and leaves the object ready for
// another start.
void DialogProgram::stop() {
  if (!process_.hProcess)
    return;
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 1);
    // TerminateProcess returns before the process has ended, so its end is awaited before the
    // handles are closed.
    WaitForSingleObject(process_.hProcess, kStartMilliseconds);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
  process_ = {};
  dialog_ = nullptr;
}

// On false after the process was created, its handles are still held and stop() has to release
// them.
bool DialogProgram::start(const std::wstring& program, const std::wstring& caption) {
  // The quotes keep a path with spaces in one piece. The string is not const because
  // CreateProcessW may write into the command line.
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process_))
    return false;
  // An idle program need not have its dialog visible yet, so the search below still polls.
  WaitForInputIdle(process_.hProcess, kStartMilliseconds);
  for (DWORD waited = 0; !dialog_ && waited < kStartMilliseconds; waited += kPollMilliseconds) {
    dialog_ = findWindow(&caption, nullptr);
    if (!dialog_)
      Sleep(kPollMilliseconds);
  }
  return dialog_ != nullptr;
}

// WM_SETTEXT on a single-line edit makes it send EN_CHANGE to its dialog, as typing does.
void DialogProgram::setText(int id, const std::wstring& text) {
  SendMessageW(control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The text is compared before the time is checked, so text that is already right succeeds even
// with a limit of 0.
bool DialogProgram::waitForText(int id, const std::wstring& wanted, DWORD milliseconds) const {
  for (DWORD waited = 0; text(id) != wanted; waited += kPollMilliseconds) {
    if (waited >= milliseconds)
      return false;
    Sleep(kPollMilliseconds);
  }
  return true;
}

// Posted, not sent: a click that opens a message box would hold a sent message until the box
// closed, and the driver could not read or answer it.
void DialogProgram::click(int id) { PostMessageW(control(id), BM_CLICK, 0, 0); }

// The keys go through the dialog's message loop, where the dialog manager turns Enter and
// Escape into its commands.
void DialogProgram::pressKey(int id, WPARAM key) {
  PostMessageW(control(id), WM_KEYDOWN, key, 1);
  // The low part is a repeat count of 1; the two top bits say that the key was down before and is
  // now released.
  PostMessageW(control(id), WM_KEYUP, key, 0xC0000001);
}

// The main dialog has the same window class as a message box, so it is passed as the window to
// leave out.
HWND DialogProgram::waitForPopup(DWORD milliseconds) const {
  for (DWORD waited = 0;; waited += kPollMilliseconds) {
    if (HWND popup = findWindow(nullptr, dialog_))
      return popup;
    if (waited >= milliseconds)
      return nullptr;
    Sleep(kPollMilliseconds);
  }
}

// `exitCode` is left untouched when the process is still running at the limit.
bool DialogProgram::waitForExit(DWORD milliseconds, DWORD& exitCode) {
  if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0)
    return false;
  GetExitCodeProcess(process_.hProcess, &exitCode);
  return true;
}

// EnumWindows calls matchWindow before it returns, so passing the address of a local is sound; the
// result stays null when nothing matches.
HWND DialogProgram::findWindow(const std::wstring* caption, HWND except) const {
  WindowSearch search = {process_.dwProcessId, caption, except, nullptr};
  EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace tarvik::ui
