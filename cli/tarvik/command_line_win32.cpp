// The narrow argv is in the ANSI code page and loses characters, so the arguments are taken
// again from the wide command line.
// clang-format off
#include "cli/tarvik/command_line.h"

#include <windows.h>
// shellapi.h needs the types windows.h declares.
#include <shellapi.h>
// clang-format on

namespace tarvik {

std::vector<platform::Text> commandLineArguments(int, char**) {
  std::vector<platform::Text> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; wide && i < count; ++i)
    arguments.emplace_back(wide[i], wide[i] + wcslen(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace tarvik
