// A container opened from any byte source, a file or a nested container in memory: its entry
// directory and the reading of its entries, with the limits and messages of that path.
#pragma once

#include "platform/error_text.h"
#include "platform/text.h"
#include "reader/block_reader.h"
#include "reader/byte_source.h"
#include "reader/entry_directory.h"
#include "reader/inflate_buffer.h"

namespace tarvik {

/// Where the number of a container's entries comes from.
enum class EntryCount {
  /// The file header's count, which the table of entries must agree with: the check the dialog
  /// and tarvik make on a configuration's container.
  kFromHeader,
  /// The table's own length, its whole records up to the end of its chain, whatever the header
  /// says: a module's nested container carries 0 or 1 there for its table of two entries.
  kFromTable,
};

class Container {
 public:
  /// Reads the file header, the table of entries and every entry's name; false with the
  /// message in `error`. `source` must outlive the container.
  bool open(ByteSource& source, EntryCount count, platform::ErrorText& error);

  /// Reads the first entry named `name` and inflates its data into `out`.
  bool inflateEntry(platform::TextView name, InflateBuffer& out, platform::ErrorText& error);
  /// Reads the data block of the first entry named `name` as it is stored.
  bool readStoredEntry(platform::TextView name, CfBlock& block, platform::ErrorText& error);

 private:
  const EntryRecord* readData(platform::TextView name, CfBlock& block, platform::ErrorText& error);

  ByteSource* source_ = nullptr;
  EntryDirectory entries_;
};

}  // namespace tarvik
