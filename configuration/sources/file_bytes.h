// A whole file read into memory: a module file, a list of paths, saved JSON Lines.
#pragma once

#include <string>

#include "platform/error_text.h"

namespace brenn::configuration {

/// Reads the whole file `path` (UTF-8) into `bytes`; false with the runtime's message.
bool readFileBytes(const std::string& path, std::string& bytes, platform::ErrorText& error);

}  // namespace brenn::configuration
