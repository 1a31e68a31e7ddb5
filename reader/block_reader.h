// A block of the container read into memory by following its chain of pages.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/error_text.h"
#include "reader/byte_source.h"

namespace tarvik {

struct CfBlock {
  std::vector<uint8_t> data;  ///< The block's bytes, owned; size() equals `size` after a read.
  uint32_t size = 0;          ///< dataSize of the first page.
  platform::ErrorText errorText;
  bool isEntryTable = false;  ///< Check the block as the table of entries.
  /// Entry count of the file header that the table must agree with; none when the table's own
  /// length gives the count.
  std::optional<uint32_t> expectedEntries;

  /// Formats the block's message; always false.
  template <class... Args>
  bool setBlockError(platform::TextView format, const Args&... args) {
    return errorText.fail(format, args...);
  }
};

/// Reads the block whose first page is at `address`; false with the block's errorText set.
bool readBlock(ByteSource& file, CfBlock& block, uint32_t address);

}  // namespace tarvik
