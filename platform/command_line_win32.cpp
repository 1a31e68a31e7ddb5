// The wide command line converted to UTF-8, and the standard streams switched to binary.
// The order matters: the own header first, and shellapi.h needs the definitions of windows.h.
// clang-format off
#include "platform/command_line.h"

#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>

#include "platform/text.h"
// clang-format on

namespace platform {

std::vector<std::string> commandLineArguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide)
    return args;
  for (int i = 1; i < count; ++i) {
    const std::wstring_view arg(wide[i]);
    args.push_back(utf16ToUtf8(Text(arg.begin(), arg.end())));
  }
  LocalFree(wide);
  return args;
}

void prepareStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool isTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

}  // namespace platform
