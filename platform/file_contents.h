// Files read whole into memory: from the size the system tells to the end, within a limit, and
// the message of a reading that fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/error_text.h"
#include "platform/text.h"

namespace platform {

/// Module texts are read whole and their positions are 32-bit, so none is longer: 2 GiB - 1.
constexpr int64_t kLongestModule = 0x7FFFFFFF;
/// No limit but the memory at hand, for files that hold no positions (lists, saved lines).
constexpr int64_t kAnyLength = INT64_MAX / 2;

/// Reads the file `path` names whole into `bytes`; false with the message in `error`: the
/// runtime's text when it cannot be opened or read, and the failed allocation's, with the size
/// asked for, when it is longer than `limit` or than the memory at hand.
bool readFileContents(TextView path, std::string& bytes, ErrorText& error,
                      int64_t limit = kLongestModule);

/// The same for a file already open (a pipe, the standard input), from where it stands to its end.
bool readOpenFileContents(FILE* file, std::string& bytes, ErrorText& error,
                          int64_t limit = kLongestModule);

}  // namespace platform
