// Entry point of tarvik: prints what the command produced and exits with its code.
#include <cstdio>

#include "cli/tarvik/command_line.h"
#include "cli/tarvik/tarvik_command.h"

int main(int argc, char** argv) {
  std::string out;
  std::string err;
  const int code = tarvik::runTarvik(tarvik::commandLineArguments(argc, argv), out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return code;
}
