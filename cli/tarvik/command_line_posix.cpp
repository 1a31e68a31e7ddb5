// Arguments arrive as UTF-8 bytes.
#include "cli/tarvik/command_line.h"

namespace tarvik {

std::vector<platform::Text> commandLineArguments(int argc, char** argv) {
  std::vector<platform::Text> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(platform::utf8ToUtf16(argv[i]));
  return arguments;
}

}  // namespace tarvik
