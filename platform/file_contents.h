// Reading an open file to its end when its size may be unknown: a pipe, a device, a file of /proc.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

enum class ReadOutcome {
  kRead,         ///< `bytes` holds the file to its end.
  kTooLong,      ///< `bytes` holds limit + 1 bytes: the file goes on past the limit.
  kReadFailed,   ///< the runtime failed a read; errno tells why.
  kOutOfMemory,  ///< `asked` bytes could not be had.
};

/// Reads `file` from where it stands to its end into `bytes`, starting with room for `sizeHint`
/// (sizeHint(file), -1 when unknown) and doubling; one byte more than told shows the end.
ReadOutcome readToEnd(FILE* file, int64_t sizeHint, int64_t limit, std::string& bytes,
                      int64_t& asked);

}  // namespace platform
