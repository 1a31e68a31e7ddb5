// Reading a module file whole through the platform's reader, as the analyzer does.
#include "cli/brenn/module_reading.h"

#include <cstdint>
#include <cstdio>
#include <new>

#include "analyzer/module_text.h"
#include "cli/brenn/module_encoding.h"
#include "platform/file.h"
#include "platform/file_contents.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

// Reads the whole module into `bytes`; false when it cannot, and the analyzer is to read it
// and tell why.
bool readModule(FILE* file, std::string& bytes) {
  const int64_t size = platform::sizeHint(file);
  int64_t asked = 0;
  // A size past the limit is told by the analyzer as it stands.
  if (size > kLongestModule)
    return false;
  switch (platform::readToEnd(file, size, kLongestModule, bytes, asked)) {
  case platform::ReadOutcome::kRead:
  case platform::ReadOutcome::kTooLong:
    // The analyzer fails too long a text with the size read, as it does for a file.
    return true;
  case platform::ReadOutcome::kOutOfMemory:
    // The standard input cannot be read again, so this is the file's failure.
    if (file == stdin)
      throw std::bad_alloc();
    return false;
  case platform::ReadOutcome::kReadFailed:
    // A stream keeps its error: the analyzer's read of the standard input fails at once.
    break;
  }
  return false;
}

}  // namespace

bool readModuleFile(const std::string& file, std::string& bytes) {
  const bool fromInput = file == kStandardInput;
  FILE* opened = fromInput ? nullptr : platform::openFile(platform::pathFromBytes(file), "rb");
  FILE* stream = fromInput ? stdin : opened;
  const bool read = stream && readModule(stream, bytes);
  if (opened)
    std::fclose(opened);
  return read;
}

// A file that fails as UTF-8 but reads as Windows-1251 was most likely saved in it: the note
// says how to analyse it. The bytes are read again where the analyzer read them itself.
std::string encodingHint(const std::string& file, std::string bytes) {
  if (bytes.empty() && (file == kStandardInput || !readModuleFile(file, bytes)))
    return "";
  if (!readsAsCp1251(bytes))
    return "";
  return file +
         ": note: the file is not UTF-8 but reads as Windows-1251 (--encoding=cp1251 analyses "
         "it)\n";
}

}  // namespace brenn::cli
