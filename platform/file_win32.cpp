// Paths are handed to the C runtime as wide strings.
#include <errno.h>
#include <stdio.h>
#include <wchar.h>

#include <string>

#include "platform/file.h"
#include "platform/wide_text.h"

namespace platform {

FILE* openFile(TextView path, const char* mode) {
  // The system would stop the path at a zero unit and open a file other than the one named.
  if (path.find(u'\0') != TextView::npos) {
    errno = EINVAL;
    return nullptr;
  }
  const std::wstring widePath = toWide(path);
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(widePath.c_str(), wideMode.c_str());
}

Text errorDescription(int errorNumber) {
  const wchar_t* message = _wcserror(errorNumber);
  Text text;
  for (const wchar_t* p = message; p && *p; ++p)
    text.push_back(static_cast<char16_t>(*p));
  return text;
}

}  // namespace platform
