// Arguments arrive as UTF-8 bytes and the output is written as it stands.
#include "cli/brenn/command_line.h"

namespace brenn::cli {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void prepareOutput() {}

}  // namespace brenn::cli
