// Copies between the kit's UTF-16 text and the wchar_t strings of the Windows API.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

namespace platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

/// The same UTF-16 units as a wide string for the Windows API.
inline std::wstring toWide(TextView text) { return std::wstring(text.begin(), text.end()); }

/// The same UTF-16 units as the kit's text.
inline Text fromWide(std::wstring_view text) { return Text(text.begin(), text.end()); }

}  // namespace platform
