// The program's arguments as UTF-16, whatever form the system hands them over in.
#pragma once

#include <vector>

#include "platform/text.h"

namespace tarvik {

/// The arguments after the program name.
std::vector<platform::Text> commandLineArguments(int argc, char** argv);

}  // namespace tarvik
