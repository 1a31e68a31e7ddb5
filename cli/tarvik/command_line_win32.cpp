// The narrow argv is in the ANSI code page and loses characters, so the arguments are taken
// again from the wide command line.
#include <shellapi.h>
#include <windows.h>

#include "cli/tarvik/command_line.h"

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
