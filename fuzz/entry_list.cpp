// Encoding of entry lists for the container fuzz target, and their packing into containers.
#include "fuzz/entry_list.h"

#include "fuzz/fuzz_input.h"
#include "reader/writer/cf_writer.h"

namespace fuzz {

// Nothing is escaped, so a list survives encodeEntries and decodeEntries unchanged only if no name
// holds 0x01 and no text holds 0x02; a 0x01 inside a text does no harm.
std::string encodeEntries(const EntryList& list) {
  std::string bytes;
  bytes += static_cast<char>(list.tablePageSize);
  bytes += static_cast<char>(list.entryPageSize);
  for (const PlainEntry& entry : list.entries) {
    bytes += entry.name;
    bytes += '\x01';
    bytes += entry.text;
    bytes += '\x02';
  }
  return bytes;
}

// Accepts any bytes: missing layout bytes become 0 and the last entry may lack its terminators.
// Two zero bytes followed by "ab" give one entry named "ab" with an empty text.
EntryList decodeEntries(std::string_view bytes) {
  FuzzInput input(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EntryList list;
  list.tablePageSize = input.byte();
  list.entryPageSize = input.byte();
  while (!input.empty()) {
    PlainEntry entry;
    entry.name = input.until('\x01');
    entry.text = input.until('\x02');
    list.entries.push_back(std::move(entry));
  }
  return list;
}

// Both page sizes stay 0 here; a caller that wants smaller pages sets them on the returned list.
EntryList entriesOf(const cfpack::Configuration& configuration) {
  EntryList list;
  for (const auto& [name, text] : cfpack::configurationEntries(configuration))
    list.entries.push_back({platform::utf16ToUtf8(name), text});
  return list;
}

std::string buildContainer(const EntryList& list) {
  cfpack::CfWriter writer;
  writer.tableLayout.pageSize = list.tablePageSize;
  writer.defaultLayout.pageSize = list.entryPageSize;
  for (const PlainEntry& entry : list.entries)
    writer.addEntry(platform::utf8ToUtf16(entry.name), entry.text);
  return writer.build().bytes;
}

}  // namespace fuzz
