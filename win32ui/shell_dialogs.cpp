// The open-file dialog and the folder browser behind two small calls.
#include "win32ui/shell_dialogs.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include "platform/wide_text.h"

namespace win32ui {

std::wstring openFileFilter(platform::TextView filter) {
  std::wstring converted = platform::toWide(filter);
  for (wchar_t& unit : converted) {
    if (unit == L'|')
      unit = L'\0';
  }
  return converted;
}

bool askOpenFile(HWND owner, platform::TextView filter, platform::Text& path) {
  const std::wstring filterList = openFileFilter(filter);
  wchar_t chosen[MAX_PATH] = L"";
  OPENFILENAMEW request = {};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.lpstrFilter = filterList.c_str();
  request.lpstrFile = chosen;
  request.nMaxFile = MAX_PATH;
  // A read-only choice would mean nothing to the reader, which only ever reads.
  request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  if (!GetOpenFileNameW(&request))
    return false;
  path = platform::fromWide(chosen);
  return true;
}

bool askFolder(HWND owner, platform::TextView title, platform::Text& path) {
  // The new dialog style hosts shell objects, which need COM on this thread.
  const HRESULT comStarted = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::wstring titleText = platform::toWide(title);
  wchar_t displayName[MAX_PATH] = L"";
  BROWSEINFOW request = {};
  request.hwndOwner = owner;
  request.pszDisplayName = displayName;
  request.lpszTitle = titleText.c_str();
  request.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&request);
  wchar_t folder[MAX_PATH] = L"";
  const bool picked = item && SHGetPathFromIDListW(item, folder);
  CoTaskMemFree(item);
  if (SUCCEEDED(comStarted))
    CoUninitialize();
  if (picked)
    path = platform::fromWide(folder);
  return picked;
}

}  // namespace win32ui
