// Entry point of tarvik: prints what the command produced and exits with its code.
#include <cstdio>

#include "cli/tarvik/tarvik_command.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  std::string out;
  std::string err;
  const int code = tarvik::cli::runTarvik(platform::commandLineArguments(argc, argv), out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return code;
}
