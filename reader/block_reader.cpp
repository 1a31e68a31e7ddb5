// Assembling a block from its page chain, with the limits and messages of that path.
#include "reader/block_reader.h"

#include <algorithm>
#include <new>

#include "reader/cf_format.h"
#include "reader/page_header.h"

namespace tarvik {
namespace {

// Appends the contribution of the page whose header is at `address`; a short read of the file
// fails instead of leaving unread bytes in the block.
bool readPageData(ByteSource& file, CfBlock& block, uint32_t address, const PageHeader& header,
                  uint32_t& filled) {
  const uint32_t count = std::min(header.pageSize, block.size - filled);
  const uint64_t offset = uint64_t{address} + kPageHeaderSize;
  const size_t delivered = file.readAt(offset, block.data.data() + filled, count);
  if (delivered != count)
    return block.setBlockError(u"Ошибка чтения файла по адресу %d: прочитано %d байт из %d", offset,
                               delivered, count);
  filled += count;
  return true;
}

bool checkEntryTable(CfBlock& block, const PageHeader& first) {
  if (block.expectedEntries &&
      uint64_t{first.dataSize} != uint64_t{*block.expectedEntries} * kEntryRecordSize)
    return block.setBlockError(
        u"В первом элементе блока метаданных размер данных ( %d) не соответствует числу блоков "
        u"(%d)*12 в заголовке файла",
        first.dataSize, *block.expectedEntries);
  if (first.dataSize > kMaxEntryTableSize)
    return block.setBlockError(u"Размер блока метаданных %d больше допустимого %d", first.dataSize,
                               kMaxEntryTableSize);
  return true;
}

bool allocate(CfBlock& block, uint32_t size) {
  block.size = size;
  try {
    block.data.resize(size);
  } catch (const std::bad_alloc&) {
    return block.setBlockError(u"Ошибка при выделении памяти %d байт для чтения блока", size);
  }
  return true;
}

}  // namespace

bool readBlock(ByteSource& file, CfBlock& block, uint32_t address) {
  block.data = {};
  block.size = 0;
  PageHeader header;
  if (const int code = readPageHeader(file, address, header))
    return block.setBlockError(u"Ошибка чтения первого элемента блока № %d", code);
  if (block.isEntryTable && !checkEntryTable(block, header))
    return false;
  uint32_t filled = 0;
  if (!allocate(block, header.dataSize) || !readPageData(file, block, address, header, filled))
    return false;
  // Every page lies after the one before it and inside the file, so the chain ends.
  while (header.nextPage != kLastPage) {
    if (filled == block.size)
      return block.setBlockError(
          u"Ошибка чтения блока, встретился блок по адресу %d, хотя буфер под весь блок занят",
          header.nextPage);
    const uint32_t pageAddress = header.nextPage;
    if (const int code = readPageHeader(file, pageAddress, header))
      return block.setBlockError(u"Ошибка чтения элемента блока № %d по адресу %d", code,
                                 pageAddress);
    if (!readPageData(file, block, pageAddress, header, filled))
      return false;
  }
  if (filled != block.size)
    return block.setBlockError(u"Не найдены последние %d байт блока", block.size - filled);
  return true;
}

}  // namespace tarvik
