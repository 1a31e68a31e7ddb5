// Reading a module file, or the standard input, with the analyzer's limit and messages.
#include "cli/brenn/module_reading.h"

#include <cstdio>

#include "platform/file_contents.h"
#include "platform/text.h"

namespace brenn::cli {

bool readModuleFile(const std::string& file, std::string& bytes, platform::ErrorText& error) {
  if (file == kStandardInput)
    return platform::readOpenFileContents(stdin, bytes, error);
  return platform::readFileContents(platform::pathFromBytes(file), bytes, error);
}

}  // namespace brenn::cli
