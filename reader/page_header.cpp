// Parsing and checking page headers.
#include "reader/page_header.h"

namespace tarvik {
namespace {

// Byte that must stand at each fixed position of a header, with the code its absence gives.
struct FixedByte {
  int offset;
  uint8_t value;
  int code;
};

constexpr FixedByte kFixedBytes[] = {{0, '\r', 2}, {1, '\n', 3},  {10, ' ', 4}, {19, ' ', 5},
                                     {28, ' ', 6}, {29, '\r', 7}, {30, '\n', 8}};

int hexDigit(uint8_t c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

}  // namespace

bool parseHex8(const uint8_t* digits, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 8; ++i) {
    const int digit = hexDigit(digits[i]);
    if (digit < 0)
      return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return true;
}

int readPageHeader(ByteSource& file, uint32_t address, PageHeader& header) {
  const uint64_t fileSize = file.size();
  uint8_t bytes[kPageHeaderSize];
  // A header the file does not deliver in full does not fit in it, whatever its measured size.
  if (uint64_t{address} + kPageHeaderSize > fileSize ||
      file.readAt(address, bytes, kPageHeaderSize) != kPageHeaderSize)
    return 1;
  for (const FixedByte& fixed : kFixedBytes) {
    if (bytes[fixed.offset] != fixed.value)
      return fixed.code;
  }
  if (!parseHex8(bytes + kDataSizeOffset, header.dataSize))
    return 8;
  if (!parseHex8(bytes + kPageSizeOffset, header.pageSize))
    return 9;
  if (!parseHex8(bytes + kNextPageOffset, header.nextPage))
    return 10;
  if (uint64_t{address} + kPageHeaderSize + header.dataSize > fileSize)
    return 11;
  if (header.nextPage <= address)
    return 12;
  if (header.nextPage != kLastPage && header.nextPage >= fileSize)
    return 13;
  return 0;
}

}  // namespace tarvik
