// The narrow arguments are in the ANSI code page, so the wide command line is read instead;
// the output streams are switched to binary so that UTF-8 and line ends pass unchanged.
// The order matters: the own header first, and shellapi.h needs the definitions of windows.h.
// clang-format off
#include "cli/brenn/command_line.h"

#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/text.h"
// clang-format on

namespace brenn::cli {

std::vector<std::string> commandLineArguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide)
    return args;
  for (int i = 1; i < count; ++i) {
    const std::wstring_view arg(wide[i]);
    args.push_back(platform::utf16ToUtf8(platform::Text(arg.begin(), arg.end())));
  }
  LocalFree(wide);
  return args;
}

void prepareOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace brenn::cli
