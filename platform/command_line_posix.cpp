// Arguments arrive as bytes and the streams are byte streams already.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/command_line.h"

namespace platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// A stream left closed would give its descriptor number to the next file opened, and the
// output would go into that file. Opened the other way round from the stream's use, /dev/null
// fails every use with EBADF, as the closed stream would have.
void prepareStandardStreams() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
      continue;
    const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (opened != -1 && opened != descriptor) {
      dup2(opened, descriptor);
      close(opened);
    }
  }
}

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

}  // namespace platform
