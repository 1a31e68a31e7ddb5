// Entry point of tarvik: prints what the command produced and exits with its code; a summary
// that did not reach standard output is a failure.
#include <cstdio>

#include "cli/tarvik/tarvik_command.h"
#include "platform/command_line.h"
#include "platform/file.h"
#include "platform/file_output.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  std::string out;
  std::string err;
  int code = tarvik::cli::runTarvik(platform::commandLineArguments(argc, argv), out, err);
  platform::FileOutput stdoutFile(stdout);
  stdoutFile.sputn(out.data(), static_cast<std::streamsize>(out.size()));
  if (!stdoutFile.close()) {
    err += "tarvik: write error: " +
           platform::utf16ToUtf8(platform::errorDescription(stdoutFile.errorNumber())) + "\n";
    code = tarvik::cli::kNotConverted;
  }
  std::fwrite(err.data(), 1, err.size(), stderr);
  return code;
}
