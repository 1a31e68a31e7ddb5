// The narrow arguments are in the ANSI code page, so the wide command line is read instead;
// the output streams are switched to binary so that UTF-8 and line ends pass unchanged.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <windows.h>

#include <cstdio>

#include "cli/brenn/command_line.h"
#include "platform/text.h"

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
