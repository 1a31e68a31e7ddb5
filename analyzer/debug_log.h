// The debug log: wide texts written as Windows-1251 with CR LF line breaks.
#pragma once

#include <cstdio>
#include <string_view>

#include "platform/error_text.h"
#include "platform/text.h"

namespace brenn {

class DebugLog {
 public:
  DebugLog() = default;
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;
  ~DebugLog() { close(); }

  enum class Mode { Truncate, Append };

  /// Opens `path` for writing; on failure `error` gets the runtime's text.
  bool open(platform::TextView path, Mode mode, platform::ErrorText& error);
  /// Flushes and closes the log; false with the runtime's text in `error` when this or any
  /// write since open failed.
  bool close(platform::ErrorText& error);
  void close();
  bool isOpen() const { return file_ != nullptr; }

  /// Writes a wide text; characters Windows-1251 lacks are dropped, "\n" becomes CR LF.
  void write(platform::TextView text);
  /// Writes 8-bit text as it stands, "\n" becoming CR LF.
  void writeBytes(std::string_view bytes);

 private:
  /// Writes bytes as they stand, keeping the first failure.
  void put(std::string_view bytes);

  FILE* file_ = nullptr;
  /// The error number of the first failed write, 0 while there is none.
  int writeError_ = 0;
};

}  // namespace brenn
