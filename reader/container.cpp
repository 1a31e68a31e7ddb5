// Opening a container and reading its entries by name.
#include "reader/container.h"

#include "reader/cf_format.h"

namespace tarvik {

// Opens a container by reading its header, its table and then the directory of entry names, and
// afterwards serves entries by name. The source is kept as a plain pointer for those later reads,
// so open must succeed first. Both ways of reading an entry share readData, which finds the record
// and loads its block; they differ only in whether the bytes are inflated.
bool Container::open(ByteSource& source, EntryCount count, platform::ErrorText& error) {
  source_ = &source;
  if (source.size() < kMinFileSize)
    return error.fail(u"Размер файла меньше допустимого");
  uint8_t header[kFileHeaderSize];
  const size_t delivered = source.readAt(0, header, kFileHeaderSize);
  if (delivered != kFileHeaderSize)
    return error.fail(u"Ошибка чтения файла по адресу %d: прочитано %d байт из %d", 0, delivered,
                      kFileHeaderSize);
  CfBlock table;
  table.isEntryTable = true;
  // Left empty for kFromTable, which makes the table's own length decide.
  if (count == EntryCount::kFromHeader)
    table.expectedEntries = readWord(header + kEntryCountOffset);
  if (!readBlock(source, table, kTableAddress))
    return error.fail(u"Ошибка чтения блока метаданных. %s", table.errorText.text());
  // The division drops an incomplete last record: 100 bytes give 8 entries.
  return entries_.load(source, table, table.size / kEntryRecordSize, error);
}

const EntryRecord* Container::readData(platform::TextView name, CfBlock& block,
                                       platform::ErrorText& error) {
  const EntryRecord* entry = entries_.find(name);
  if (!entry) {
    error.fail(u"Не найден блок %s", name);
    return nullptr;
  }
  // The block collects its own message, which is then wrapped in one that names the entry.
  if (!readBlock(*source_, block, entry->dataAddress)) {
    error.fail(u"Ошибка при чтении блока %s. %s", name, block.errorText.text());
    return nullptr;
  }
  return entry;
}

bool Container::inflateEntry(platform::TextView name, InflateBuffer& out,
                             platform::ErrorText& error) {
  CfBlock block;
  const EntryRecord* entry = readData(name, block, error);
  if (!entry)
    return false;
  if (!out.inflateInto(block.data.data(), block.data.size()))
    return error.fail(u"Ошибка при разархивировании блока %s по адресу %d", name,
                      entry->dataAddress);
  return true;
}

bool Container::readStoredEntry(platform::TextView name, CfBlock& block,
                                platform::ErrorText& error) {
  return readData(name, block, error) != nullptr;
}

}  // namespace tarvik
