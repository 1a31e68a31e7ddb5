// The container file opened by a UTF-16 path and read through the ByteSource interface.
#pragma once

#include <cstdio>

#include "platform/error_text.h"
#include "platform/text.h"
#include "reader/byte_source.h"

namespace tarvik {

class CfFile : public ByteSource {
 public:
  CfFile() = default;
  CfFile(const CfFile&) = delete;
  CfFile& operator=(const CfFile&) = delete;
  ~CfFile() override { close(); }

  /// Opens `path` for binary reading and measures its length; on failure errorText() holds the
  /// runtime's description of the error.
  bool open(platform::TextView path);
  void close();

  uint64_t size() const override { return size_; }
  size_t readAt(uint64_t offset, uint8_t* out, size_t count) override;
  const platform::Text& errorText() const { return errorText_.text(); }

 private:
  static constexpr uint64_t kUnknownPosition = UINT64_MAX;

  std::FILE* handle_ = nullptr;
  uint64_t size_ = 0;
  uint64_t position_ = kUnknownPosition;  ///< Where the next read starts without a seek.
  platform::ErrorText errorText_;
};

}  // namespace tarvik
