// The program's arguments as UTF-8 and its standard streams as plain bytes, on every target.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

/// The arguments after the program name, in UTF-8 (on Windows read from the wide command line,
/// since the narrow one is in the ANSI code page and loses characters).
std::vector<std::string> commandLineArguments(int argc, char** argv);

/// Makes the standard input, output and error pass bytes unchanged (no line-end translation),
/// and gives a closed one a descriptor that fails every use, so that no file opened later takes
/// its place.
void prepareStandardStreams();

/// True when `stream` is a terminal rather than a file or a pipe.
bool isTerminal(std::FILE* stream);

}  // namespace platform
