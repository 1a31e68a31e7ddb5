// Writing containers in the real layout, every byte placed here.
#include "reader/real_layout_fixture.h"

#include <zlib.h>

#include <cstdio>

namespace tarvik::fixture {
namespace {

// Builds container bytes in memory from the inside out. A module's source is wrapped in a nested
// container, that container is deflated into an entry, and the entries are laid out in the outer
// container. Addresses are offsets from the start of the string being built, so each container
// must begin in an empty string. The lengths below serve both to compute addresses and to write
// the bytes, and the two uses must stay in step.
constexpr uint32_t kPageSize = 0x200;
constexpr uint32_t kEndOfChain = 0x7fffffff;
constexpr uint32_t kPageHeaderLength = 31;
constexpr uint32_t kRecordLength = 12;
/// Two 8-byte timestamps of the kind the platform writes, the same for every entry here.
constexpr char kTimestamps[] = "\x60\x9a\x8c\x5e\x3b\x2e\x00\x00\x60\x9a\x8c\x5e\x3b\x2e\x00\x00";

// Lowest byte first: 0x200 becomes 00 02 00 00.
void appendWord(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>(value >> (8 * i)));
}

// The text is 2 + 8 + 1 + 8 + 1 + 8 + 1 + 2 = 31 characters; the extra array element takes
// snprintf's closing zero, which is not appended.
void appendPageHeader(std::string& out, uint32_t dataSize, uint32_t pageSize, uint32_t next) {
  char header[kPageHeaderLength + 1];
  std::snprintf(header, sizeof header, "\r\n%08x %08x %08x \r\n", dataSize, pageSize, next);
  out.append(header, kPageHeaderLength);
}

// Rounds up, and gives empty data one page too: 0 and 512 bytes take one page, 513 take two.
uint32_t pagesOf(size_t length) {
  return length == 0 ? 1 : static_cast<uint32_t>((length + kPageSize - 1) / kPageSize);
}

// A data block in pages of 512 bytes filled up with zeros: the first page carries the block's
// length, the later ones 0, each the address of the next.
void appendDataBlock(std::string& out, std::string_view data) {
  const uint32_t pages = pagesOf(data.size());
  for (uint32_t page = 0; page < pages; ++page) {
    const uint32_t address = static_cast<uint32_t>(out.size());
    // Pages of a block lie back to back, so the next one starts 31 + 512 = 543 bytes after this
    // one.
    const uint32_t next = page + 1 == pages ? kEndOfChain : address + kPageHeaderLength + kPageSize;
    appendPageHeader(out, page == 0 ? static_cast<uint32_t>(data.size()) : 0, kPageSize, next);
    const std::string_view part =
        data.substr(std::min<size_t>(data.size(), page * kPageSize), kPageSize);
    out.append(part);
    // The last page is filled up as well, since realContainer reckons every data page at its full
    // size.
    out.append(kPageSize - part.size(), '\0');
  }
}

// Timestamps, 4 zero bytes, the name and 4 zero bytes after it: 32 bytes for "info" and "text".
std::string entryHeader(platform::TextView name) {
  // The length is given because the timestamps contain zero bytes, at which a plain C string would
  // end.
  std::string header(kTimestamps, 16);
  header.append(4, '\0');
  for (const char16_t unit : name) {
    header.push_back(static_cast<char>(unit & 0xFF));
    header.push_back(static_cast<char>(unit >> 8));
  }
  header.append(4, '\0');
  return header;
}

std::string deflated(std::string_view text) {
  z_stream stream{};
  // Negative window bits select a raw deflate stream, without zlib's header and checksum.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // Room for the worst case lets the single Z_FINISH call below take all the input; the string is
  // then cut to total_out.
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

// The stream of `text` up to a full flush: no final block, byte-aligned, and nothing after it
// refers back into it, so copies of it may follow each other.
std::string flushedBlock(std::string_view text) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound reckons with a finishing call, so 16 bytes are added to leave room for the flush
  // marker.
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FULL_FLUSH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

// Works in two passes: the first computes every address into the table, the second writes the
// blocks in the same order. With the entries "info" and "text", the table is 24 bytes, so the
// first header block is at 16 + 31 + 24 = 71 and its data at 71 + 31 + 32 = 134. One page of data
// puts the second header at 134 + 543 = 677. A change to the size of a block must be made in both
// passes.
std::string realContainer(const std::vector<StoredEntry>& entries, uint32_t headerCount) {
  const uint32_t tableLength = static_cast<uint32_t>(entries.size()) * kRecordLength;
  std::string table;
  std::string blocks;
  uint32_t next = 16 + kPageHeaderLength + tableLength;
  for (const StoredEntry& entry : entries) {
    appendWord(table, next);
    next += kPageHeaderLength + static_cast<uint32_t>(entryHeader(entry.name).size());
    appendWord(table, next);
    next += pagesOf(entry.data.size()) * (kPageHeaderLength + kPageSize);
    appendWord(table, kEndOfChain);
  }
  std::string out;
  appendWord(out, 0x7fffffff);
  appendWord(out, kPageSize);
  // Written as given and not compared with the entries, so a test can have a count that disagrees
  // with the table.
  appendWord(out, headerCount);
  appendWord(out, 0);
  appendPageHeader(out, tableLength, tableLength, kEndOfChain);
  out += table;
  for (const StoredEntry& entry : entries) {
    const std::string header = entryHeader(entry.name);
    const uint32_t length = static_cast<uint32_t>(header.size());
    appendPageHeader(out, length, length, kEndOfChain);
    out += header;
    appendDataBlock(out, entry.data);
  }
  return out;
}

std::string realModuleContainer(std::string_view source, uint32_t headerCount) {
  return realContainer({{u"info", "\xEF\xBB\xBF{3,1,0,\"\",0}"}, {u"text", std::string(source)}},
                       headerCount);
}

std::vector<StoredEntry> configurationEntries(const cfpack::Configuration& configuration,
                                              uint32_t nestedCount) {
  std::vector<StoredEntry> entries;
  for (const auto& [name, text] : cfpack::configurationEntries(configuration)) {
    std::string stored = deflated(text);
    for (const cfpack::ConfigModule& module : configuration.modules) {
      // Only the bytes are replaced; the entry keeps its name and place. A module without a source
      // keeps what the model gave it.
      if (module.source && name == module.id + u".0")
        stored = deflated(realModuleContainer(*module.source, nestedCount));
    }
    entries.push_back({name, std::move(stored)});
  }
  entries.push_back({cfpack::makeId(999) + u".0", deflated("\xEF\xBB\xBF{0,1,0,0,0}")});
  return entries;
}

std::string realConfiguration(const cfpack::Configuration& configuration, uint32_t nestedCount,
                              std::optional<uint32_t> outerCount) {
  const std::vector<StoredEntry> entries = configurationEntries(configuration, nestedCount);
  // The default count includes the extra plain-text entry added last.
  return realContainer(entries, outerCount.value_or(static_cast<uint32_t>(entries.size())));
}

// For 2,500,000 bytes, two pieces of 1,048,576 are followed by a remainder of 402,848. The
// remainder is appended even when it is empty, because it alone carries the final block that ends
// the stream.
std::string deflatedRun(char byte, uint64_t length) {
  constexpr uint64_t kPiece = 1 << 20;
  const std::string piece = flushedBlock(std::string(kPiece, byte));
  std::string stream;
  for (uint64_t i = 0; i < length / kPiece; ++i)
    stream += piece;
  return stream + deflated(std::string(length % kPiece, byte));
}

}  // namespace tarvik::fixture
