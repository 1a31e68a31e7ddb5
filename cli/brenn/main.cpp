// Entry point of the brenn command.
#include <iostream>

#include "cli/brenn/command.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  return brenn::cli::runBrenn(platform::commandLineArguments(argc, argv), std::cout, std::cerr,
                              platform::isTerminal(stderr));
}
