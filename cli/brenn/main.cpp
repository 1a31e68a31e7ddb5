// Entry point of the brenn command: standard output goes through a checked buffer, so that a
// report that did not reach its file is a failure.
#include <iostream>

#include "cli/brenn/command.h"
#include "platform/command_line.h"
#include "platform/file.h"
#include "platform/file_output.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  platform::FileOutput stdoutFile(stdout);
  std::ostream out(&stdoutFile);
  const int status = brenn::cli::runBrenn(platform::commandLineArguments(argc, argv), out,
                                          std::cerr, platform::isTerminal(stderr));
  if (!stdoutFile.close()) {
    std::cerr << "brenn: write error: "
              << platform::utf16ToUtf8(platform::errorDescription(stdoutFile.errorNumber()))
              << "\n";
    return brenn::cli::kSomeFailed;
  }
  return status;
}
