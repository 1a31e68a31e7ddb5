// The byte layout of a ".cf" container, shared by the reader and the writer: the file header, the
// page header of every block, the records of the table of entries and the entry header block.
#pragma once

#include <cstdint>

namespace tarvik {

/// File header: four little-endian words; only the entry count at offset 8 is read, and only
/// where it is checked (see EntryCount). Written containers start with kContainerSignature, as
/// the platform's own do.
constexpr uint32_t kFileHeaderSize = 16;
constexpr uint32_t kEntryCountOffset = 8;
constexpr uint32_t kContainerSignature = 0x7fffffff;

/// The table of entries is the block whose first page follows the file header.
constexpr uint32_t kTableAddress = kFileHeaderSize;

/// Page header: CR LF, dataSize (8 lower-case hex digits), space, pageSize, space, nextPage,
/// space, CR LF; the page's data follows it.
constexpr uint32_t kPageHeaderSize = 31;
constexpr uint32_t kDataSizeOffset = 2;
constexpr uint32_t kPageSizeOffset = 11;
constexpr uint32_t kNextPageOffset = 20;
/// The nextPage value that ends a chain; every address and size of a container lies below it.
constexpr uint32_t kLastPage = 0x7fffffff;

/// The smallest file that holds a file header and one page header.
constexpr uint32_t kMinFileSize = kFileHeaderSize + kPageHeaderSize;

/// A record of the table of entries: headerAddress, dataAddress, one word not read.
constexpr uint32_t kEntryRecordSize = 12;
constexpr uint32_t kHeaderAddressOffset = 0;
constexpr uint32_t kDataAddressOffset = 4;
/// The table of entries may not be longer than this many bytes (87 381 records).
constexpr uint32_t kMaxEntryTableSize = 1048576;

/// An entry's header block: 20 bytes not read, then the name in UTF-16LE, 1 to 128 units.
constexpr uint32_t kEntryNameOffset = 20;
constexpr uint32_t kMinEntryHeaderSize = 22;
constexpr uint32_t kMaxEntryHeaderSize = 276;

/// The little-endian word at `bytes`.
inline uint32_t readWord(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

}  // namespace tarvik
