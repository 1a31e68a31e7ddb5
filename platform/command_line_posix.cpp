// Arguments arrive as UTF-8 bytes and the streams are byte streams already.
#include <unistd.h>

#include "platform/command_line.h"

namespace platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void prepareStandardStreams() {}

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

}  // namespace platform
