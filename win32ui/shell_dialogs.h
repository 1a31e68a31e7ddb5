// The system's open-file dialog and folder browser, asked for one path each.
#pragma once

#include <windows.h>

#include <string>

#include "platform/text.h"

namespace win32ui {

/// Turns a filter written as "name|pattern|...||" into the form the open-file dialog takes:
/// every "|" becomes a NUL, so the list ends with two.
std::wstring openFileFilter(platform::TextView filter);

/// Asks for an existing file with the newer-style open-file dialog; false if the user cancels.
bool askOpenFile(HWND owner, platform::TextView filter, platform::Text& path);

/// Asks for a folder with the folder browser, starting at the desktop; false if the user
/// cancels or picks an item that is not in the file system.
bool askFolder(HWND owner, platform::TextView title, platform::Text& path);

}  // namespace win32ui
