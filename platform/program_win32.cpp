// Programs on Windows: not started. Graphviz is not part of the Windows toolchains the kit is
// built and tested with, so a start of dot could be neither built against nor tested here; the
// Windows programs write the graph as DOT text for the user's own dot instead.
#include "platform/program.h"

namespace platform {

bool runProgram(const std::vector<std::string>&, std::string_view, ErrorText& error) {
  return error.fail(u"this build does not start other programs");
}

}  // namespace platform
