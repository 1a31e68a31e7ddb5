// Laying out blocks in page chains and deflating entry texts.
#include "reader/writer/cf_writer.h"

#include <zlib.h>

#include <cstdio>
#include <string>

#include "reader/cf_format.h"

namespace cfpack {
namespace {

using tarvik::kLastPage;
using tarvik::kPageHeaderSize;

// Builds a container image in memory: entries are queued with a header block and a data block, and
// build lays out the file header, the entry table and then each entry's two blocks. Every block is
// a chain of pages with text headers. The addresses in the table are worked out from blockLength
// before any block is written, so blockLength and appendBlock must agree to the byte. The
// addresses are 32-bit, so checkLayout has to pass before build is called.
void appendWord(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>(value >> (8 * i)));
}

void appendPageHeader(std::string& out, uint32_t dataSize, uint32_t pageSize, uint32_t next) {
  char header[kPageHeaderSize + 1];
  // The text has 31 characters: three numbers of eight digits, a space after each, and a line
  // break at both ends. The extra byte of the buffer takes snprintf's closing null, which is not
  // appended.
  std::snprintf(header, sizeof header, "\r\n%08x %08x %08x \r\n", dataSize, pageSize, next);
  out.append(header, kPageHeaderSize);
}

uint32_t pageCapacity(const BlockLayout& layout, size_t size) {
  // A page size of 0 asks for a single page that fits the data exactly.
  return layout.pageSize != 0 ? layout.pageSize : static_cast<uint32_t>(size);
}

uint32_t pageCount(const BlockLayout& layout, size_t size) {
  const uint32_t capacity = pageCapacity(layout, size);
  // An empty block still takes one page, so that it has a header to be found by.
  if (size == 0 || capacity == 0)
    return 1;
  // Rounds up: 1000 bytes in pages of 512 give (1000 + 511) / 512 = 2.
  return static_cast<uint32_t>((size + capacity - 1) / capacity);
}

// Bytes a block takes in the file: every page header and every page's full capacity; counted in
// 64 bits, so a layout too large for the format is seen before anything is written.
uint64_t blockLength(const BlockLayout& layout, size_t size) {
  return uint64_t{pageCount(layout, size)} *
         (kPageHeaderSize + uint64_t{pageCapacity(layout, size)});
}

// Pages follow each other directly; the first carries the block's length, the others 0.
void appendBlock(std::string& out, std::string_view data, const BlockLayout& layout) {
  const uint32_t capacity = pageCapacity(layout, data.size());
  const uint32_t pages = pageCount(layout, data.size());
  for (uint32_t page = 0; page < pages; ++page) {
    // The position in out is used as the address in the file, so out must hold the image from its
    // very first byte.
    const uint32_t address = static_cast<uint32_t>(out.size());
    const bool last = page + 1 == pages;
    appendPageHeader(out, page == 0 ? static_cast<uint32_t>(data.size()) : 0, capacity,
                     last ? kLastPage : address + kPageHeaderSize + capacity);
    const std::string_view part =
        data.substr(std::min<size_t>(data.size(), size_t{page} * capacity), capacity);
    out.append(part);
    // Fills the page to its capacity: of 1000 bytes in pages of 512, the second page holds 488 and
    // gets 24 zeros.
    out.append(capacity - part.size(), '\0');
  }
}

}  // namespace

std::string deflateRaw(std::string_view text) {
  z_stream stream{};
  // Negative window bits select raw deflate data, without the zlib header and checksum.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // The buffer is as large as the worst case, so the single call with Z_FINISH can complete; it is
  // cut to the real size afterwards.
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string headerBlockFor(platform::TextView name) {
  std::string block(tarvik::kEntryNameOffset, '\0');
  for (const char16_t unit : name) {
    // The low byte goes first, so the letter A, 0x0041, becomes 41 00. No terminator follows the
    // name.
    block.push_back(static_cast<char>(unit & 0xFF));
    block.push_back(static_cast<char>(unit >> 8));
  }
  return block;
}

CfEntry& CfWriter::addEntry(platform::TextView name, std::string_view text) {
  return addStoredEntry(name, deflateRaw(text));
}

CfEntry& CfWriter::addStoredEntry(platform::TextView name, std::string dataBlock) {
  entries_.push_back({headerBlockFor(name), std::move(dataBlock), defaultLayout, defaultLayout});
  return entries_.back();
}

uint64_t CfWriter::length() const {
  // Adds up the same blocks that build writes. The table is sized by the entries really held, even
  // when overrideEntryCount is set.
  uint64_t length =
      tarvik::kTableAddress + blockLength(tableLayout, entries_.size() * tarvik::kEntryRecordSize);
  for (const CfEntry& entry : entries_)
    length += blockLength(entry.headerLayout, entry.headerBlock.size()) +
              blockLength(entry.dataLayout, entry.dataBlock.size());
  return length;
}

bool CfWriter::checkLayout(std::string& problem) const {
  const uint64_t needed = length();
  // A layout of exactly the largest length still passes, and problem is left untouched then.
  if (needed <= kLargestLength)
    return true;
  problem = "the layout needs " + std::to_string(needed) + " bytes, more than the " +
            std::to_string(kLargestLength) + " a container can address";
  return false;
}

CfImage CfWriter::build() const {
  CfImage image;
  std::string table;
  // The first entry's header block starts right behind the table, whose length is known from the
  // number of entries alone.
  uint64_t next =
      tarvik::kTableAddress + blockLength(tableLayout, entries_.size() * tarvik::kEntryRecordSize);
  for (const CfEntry& entry : entries_) {
    EntryAddresses addresses;
    addresses.headerAddress = static_cast<uint32_t>(next);
    next += blockLength(entry.headerLayout, entry.headerBlock.size());
    addresses.dataAddress = static_cast<uint32_t>(next);
    next += blockLength(entry.dataLayout, entry.dataBlock.size());
    appendWord(table, addresses.headerAddress);
    appendWord(table, addresses.dataAddress);
    appendWord(table, 0);
    image.entries.push_back(addresses);
  }
  std::string& out = image.bytes;
  out.reserve(next);
  appendWord(out, tarvik::kContainerSignature);
  appendWord(out, 0);
  // The override changes only the number in the file header; the table keeps its real records,
  // which is how a damaged container can be made.
  appendWord(out, overrideEntryCount ? entryCount : static_cast<uint32_t>(entries_.size()));
  appendWord(out, 0);
  appendBlock(out, table, tableLayout);
  // The blocks must follow in the order in which the loop above gave out their addresses.
  for (const CfEntry& entry : entries_) {
    appendBlock(out, entry.headerBlock, entry.headerLayout);
    appendBlock(out, entry.dataBlock, entry.dataLayout);
  }
  return image;
}

}  // namespace cfpack
