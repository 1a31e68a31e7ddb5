// Loading the entry directory and looking entries up by name.
#include "reader/entry_directory.h"

#include "reader/cf_format.h"

namespace tarvik {
namespace {

// Names compare as zero-terminated strings: a zero unit inside ends them.
platform::TextView untilZero(platform::TextView name) { return name.substr(0, name.find(u'\0')); }

}  // namespace

bool takeEntryName(const CfBlock& header, platform::Text& name) {
  if (header.size < kMinEntryHeaderSize || header.size > kMaxEntryHeaderSize)
    return false;
  // An odd last byte is dropped by the division: with the name at offset 20, sizes 22 and 23 both
  // give 1 unit, and 276 gives 128.
  const uint32_t units = (header.size - kEntryNameOffset) / 2;
  name.resize(units);
  for (uint32_t i = 0; i < units; ++i) {
    const uint8_t* unit = header.data.data() + kEntryNameOffset + 2 * i;
    // Puts the low byte first whatever the byte order of the machine: bytes 0x38 0x04 give 0x0438.
    name[i] = static_cast<char16_t>(unit[0] | unit[1] << 8);
  }
  name.resize(untilZero(name).size());
  return true;
}

bool EntryDirectory::load(ByteSource& file, const CfBlock& table, uint32_t count,
                          platform::ErrorText& error) {
  entries_.clear();
  index_.clear();
  entries_.reserve(count);
  CfBlock header;
  for (uint32_t i = 0; i < count; ++i) {
    EntryRecord entry;
    // The product is computed as size_t, so a large index can't wrap at 32 bits.
    const uint8_t* record = table.data.data() + kEntryRecordSize * size_t{i};
    entry.headerAddress = readWord(record + kHeaderAddressOffset);
    entry.dataAddress = readWord(record + kDataAddressOffset);
    if (!readBlock(file, header, entry.headerAddress))
      return error.fail(u"Ошибка при чтении блока  с именем по адресу %d. %s", entry.headerAddress,
                        header.errorText.text());
    if (!takeEntryName(header, entry.name))
      return error.fail(u"Ошибка при получении имени блока по адресу %d", entry.headerAddress);
    entries_.push_back(std::move(entry));
  }
  // Has to wait until the last push_back. The index keys are views of the names, and a short name
  // may be stored inside its string object, so moving a record would leave its view dangling.
  // After a failed load the index stays empty and find() returns null.
  buildIndex();
  return true;
}

void EntryDirectory::buildIndex() {
  index_.reserve(entries_.size());
  for (uint32_t i = 0; i < entries_.size(); ++i)
    index_.emplace(entries_[i].name, i);  // emplace keeps the first of equal names
}

// The name is cut at a zero unit just as the stored names were, so both sides compare alike. The
// pointer holds until the next load().
const EntryRecord* EntryDirectory::find(platform::TextView name) const {
  const auto found = index_.find(untilZero(name));
  return found == index_.end() ? nullptr : &entries_[found->second];
}

}  // namespace tarvik
