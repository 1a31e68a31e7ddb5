// Entry point of the brenn command.
#include <iostream>

#include "cli/brenn/command.h"
#include "cli/brenn/command_line.h"

int main(int argc, char** argv) {
  brenn::cli::prepareOutput();
  return brenn::cli::runBrenn(brenn::cli::commandLineArguments(argc, argv), std::cout, std::cerr);
}
