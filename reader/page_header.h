// The 31-byte text header that introduces every page of a block, and its numbered checks.
#pragma once

#include <cstdint>

#include "reader/byte_source.h"
#include "reader/cf_format.h"

namespace tarvik {

struct PageHeader {
  uint32_t dataSize = 0;  ///< Length of the whole block on its first page.
  uint32_t pageSize = 0;  ///< Data bytes this page can hold.
  uint32_t nextPage = 0;  ///< Address of the next page, or kLastPage.
};

/// Eight lower-case hexadecimal digits, most significant first.
bool parseHex8(const uint8_t* digits, uint32_t& value);

/// Checks the header at `address` and fills `header`; returns 0 when it is good, else the code
/// (1-13) of the first check that failed.
int readPageHeader(ByteSource& file, uint32_t address, PageHeader& header);

}  // namespace tarvik
