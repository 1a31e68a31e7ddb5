// A writer of ".cf" containers for tests, benchmarks and the demo: entries with names and
// deflated data, laid out in page chains, with fields a test may damage before building.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "reader/cf_format.h"

namespace cfpack {

/// How a block is cut into pages.
struct BlockLayout {
  /// Data bytes per page; 0 puts the whole block on one page that fits it exactly.
  uint32_t pageSize = 0;
};

/// One entry as it will be written; tests may change any field before build().
struct CfEntry {
  std::string headerBlock;  ///< 20 bytes of zeros and the name in UTF-16LE.
  std::string dataBlock;    ///< The raw deflate stream (or any bytes a test wants stored).
  BlockLayout headerLayout;
  BlockLayout dataLayout;
};

/// Where build() placed an entry's blocks.
struct EntryAddresses {
  uint32_t headerAddress = 0;
  uint32_t dataAddress = 0;
};

/// A built container and the addresses of its entries, in table order.
struct CfImage {
  std::string bytes;
  std::vector<EntryAddresses> entries;
};

/// Deflates `text` as a raw stream (no zlib header, no checksum), as entries store it.
std::string deflateRaw(std::string_view text);

/// The header block of an entry named `name`.
std::string headerBlockFor(platform::TextView name);

class CfWriter {
 public:
  /// Adds an entry whose text is deflated; returns it for changes before build().
  CfEntry& addEntry(platform::TextView name, std::string_view text);
  /// Adds an entry whose data block is stored exactly as given.
  CfEntry& addStoredEntry(platform::TextView name, std::string dataBlock);

  /// Layout of the table of entries.
  BlockLayout tableLayout;
  /// Overrides the entry count of the file header (a damaged count) when set.
  bool overrideEntryCount = false;
  uint32_t entryCount = 0;
  /// Layout every entry added afterwards starts with.
  BlockLayout defaultLayout;

  /// Every address and size of a container lies below the end marker of a page chain.
  static constexpr uint64_t kLargestLength = tarvik::kLastPage;

  /// Bytes the container of the entries as they stand now takes.
  uint64_t length() const;
  /// False with the reason in `problem` when the container would be longer than kLargestLength,
  /// so that its addresses would leave the format's 31-bit range.
  bool checkLayout(std::string& problem) const;

  /// The container: file header, table of entries at 16, then each entry's header and data;
  /// only for entries whose layout checkLayout accepts.
  CfImage build() const;

  /// The entries in table order, open to changes before build().
  std::vector<CfEntry>& entries() { return entries_; }

 private:
  std::vector<CfEntry> entries_;
};

}  // namespace cfpack
