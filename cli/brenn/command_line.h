// The program's arguments as UTF-8, and a byte-exact standard output, on every target.
#pragma once

#include <string>
#include <vector>

namespace brenn::cli {

/// The arguments after the program name, in UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv);

/// Makes the standard output and error pass UTF-8 bytes through unchanged.
void prepareOutput();

}  // namespace brenn::cli
