// Entry point of cfpack: prints what the command produced and exits with its code.
#include <cstdio>

#include "cli/cfpack/cfpack_command.h"

int main(int argc, char** argv) {
  std::string out;
  std::string err;
  const int code = cfpack::runCfpack(std::vector<std::string>(argv + 1, argv + argc), out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return code;
}
