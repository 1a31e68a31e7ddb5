// The names and block addresses of every entry of the container, in table order, with a hash
// index that finds the first entry of a name.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/error_text.h"
#include "platform/text.h"
#include "reader/block_reader.h"

namespace tarvik {

struct EntryRecord {
  platform::Text name;  ///< Up to 128 units, cut at the first zero unit.
  uint32_t headerAddress = 0;
  uint32_t dataAddress = 0;
};

/// The entry name held by a header block: 20 bytes not read, then UTF-16LE; false unless the
/// block is 22 to 276 bytes long.
bool takeEntryName(const CfBlock& header, platform::Text& name);

class EntryDirectory {
 public:
  /// Reads the header block of each of the `count` records of `table`; on failure `error` holds
  /// the message that ends the read.
  bool load(ByteSource& file, const CfBlock& table, uint32_t count, platform::ErrorText& error);

  /// The first entry in table order whose name equals `name` (compared up to a zero unit).
  const EntryRecord* find(platform::TextView name) const;

  const std::vector<EntryRecord>& entries() const { return entries_; }

 private:
  void buildIndex();

  std::vector<EntryRecord> entries_;
  /// Views into the names of entries_, which no longer changes once the index is built.
  std::unordered_map<platform::TextView, uint32_t> index_;
};

}  // namespace tarvik
