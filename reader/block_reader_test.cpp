// Assembling blocks from page chains, the table-of-entries checks and every block message.
#include "reader/block_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tarvik {
namespace {

using platform::utf16ToUtf8;

// A page at the end of `file` holding `data` padded to `pageSize`, pointing at `next`.
void addPage(std::string& file, uint32_t dataSize, uint32_t pageSize, uint32_t next,
             std::string data) {
  // The header comes to 31 characters (2 for CR LF, three fields of 8, two spaces between them, 3
  // for space CR LF), so the 32nd byte holds the terminating zero that snprintf writes.
  char header[32];
  std::snprintf(header, sizeof header, "\r\n%08x %08x %08x \r\n", dataSize, pageSize, next);
  // Longer data is cut as well as shorter data padded, so a page takes exactly 31 + pageSize
  // bytes; the addresses worked out by hand in the tests rest on that.
  data.resize(pageSize, '.');
  file += std::string(header) + data;
}

struct Outcome {
  bool ok;
  std::string data;
  std::string message;
};

// `expected` counts only together with `isTable`: readBlock compares it with the first page's
// dataSize for a table of entries and ignores it for other blocks.
Outcome read(const std::string& file, uint32_t address, bool isTable = false,
             uint32_t expected = 0) {
  MemorySource source(file);
  CfBlock block;
  block.isEntryTable = isTable;
  block.expectedEntries = expected;
  const bool ok = readBlock(source, block, address);
  return {ok, std::string(block.data.begin(), block.data.end()),
          utf16ToUtf8(block.errorText.text())};
}

// The first page sets the size to 10, and the pages then add 4, 2 and min(8, 10 - 6) = 4 bytes. A
// dot of the padding in the result would mean that a page was taken by its pageSize alone.
TEST(BlockReader, AssemblesPagesOfDifferentSizesInChainOrder) {
  std::string file;
  addPage(file, 10, 4, 31 + 4, "abcd");     // at 0
  addPage(file, 0, 2, 35 + 33, "ef");       // at 35; the later dataSize does not count
  addPage(file, 5, 8, 0x7fffffff, "ghij");  // at 68, contributes only the 4 bytes still missing
  const Outcome outcome = read(file, 0);
  EXPECT_TRUE(outcome.ok) << outcome.message;
  EXPECT_EQ(outcome.data, "abcdefghij");
}

TEST(BlockReader, EmptyBlocks) {
  // With a size of 0 the read asks for 0 bytes and gets 0, which is no short read, and the chain
  // ends at once with nothing missing.
  std::string single;
  addPage(single, 0, 0, 0x7fffffff, "");
  const Outcome empty = read(single, 0);
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.data, "");

  // A block of size 0 is full before the loop starts, so a following page is refused even though
  // it would add no bytes. The first page is a bare header, which puts the second at 31.
  std::string chained;
  addPage(chained, 0, 0, 31, "");
  addPage(chained, 0, 0, 0x7fffffff, "");
  EXPECT_EQ(read(chained, 0).message,
            "Ошибка чтения блока, встретился блок по адресу 31, хотя буфер под весь блок занят");
}

TEST(BlockReader, Messages) {
  // Ten bytes are announced and the two pages bring 4 + 4, so 2 are missing when the chain ends.
  std::string shortChain;
  addPage(shortChain, 10, 4, 35, "abcd");
  addPage(shortChain, 0, 4, 0x7fffffff, "efgh");

  std::string badSecondPage;
  addPage(badSecondPage, 10, 4, 35, "abcd");
  addPage(badSecondPage, 0, 6, 0x7fffffff, "efghij");
  // The first page takes 31 + 4 bytes, so position 35 is the CR that opens the second header.
  badSecondPage[35] = 'x';

  std::string surplus;
  addPage(surplus, 4, 4, 35, "abcd");
  addPage(surplus, 0, 4, 0x7fffffff, "efgh");

  std::string badFirstPage;
  addPage(badFirstPage, 4, 4, 0x7fffffff, "abcd");
  // Position 19 is the space between pageSize (11 to 18) and nextPage (from 20); the number in the
  // expected message tells which part of the header was refused.
  badFirstPage[19] = 'x';

  struct Case {
    const char* what;
    std::string file;
    std::string message;
  } cases[] = {
      {"chain ends early", shortChain, "Не найдены последние 2 байт блока"},
      {"bad later page", badSecondPage, "Ошибка чтения элемента блока № 2 по адресу 35"},
      {"page after a full buffer", surplus,
       "Ошибка чтения блока, встретился блок по адресу 35, хотя буфер под весь блок занят"},
      {"bad first page", badFirstPage, "Ошибка чтения первого элемента блока № 5"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = read(c.file, 0);
    EXPECT_FALSE(outcome.ok) << c.what;
    EXPECT_EQ(outcome.message, c.message) << c.what;
  }
}

TEST(BlockReader, ShortReadOfTheFileFails) {
  std::string file;
  addPage(file, 4, 4, 0x7fffffff, "abcd");
  // The source holds 33 bytes but claims 35: the header is whole, and the data read at 31 gets 2
  // bytes of 4.
  MemorySource shrunk(std::string_view(file).substr(0, 33), file.size());
  CfBlock block;
  EXPECT_FALSE(readBlock(shrunk, block, 0));
  EXPECT_EQ(utf16ToUtf8(block.errorText.text()),
            "Ошибка чтения файла по адресу 31: прочитано 2 байт из 4");
}

TEST(BlockReader, EntryTableChecks) {
  // The whole table is one page with pageSize equal to dataSize, so a failure comes from the table
  // checks and not from the chain.
  auto table = [](uint32_t dataSize) {
    std::string file;
    addPage(file, dataSize, dataSize, 0x7fffffff, std::string(dataSize, '\0'));
    return file;
  };
  // The limit of 1048576 is no multiple of 12, so the largest table is 87381 * 12 = 1048572. One
  // record more gives 1048584; its count has to match, because the count is checked before the
  // limit.
  struct Case {
    const char* what;
    uint32_t dataSize;
    uint32_t expected;
    std::string message;
  } cases[] = {
      {"count matches", 24, 2, ""},
      {"small size, wrong count", 12, 2,
       "В первом элементе блока метаданных размер данных ( 12) не соответствует числу блоков "
       "(2)*12 в заголовке файла"},
      // 0x15555556 * 12 wraps to 8 in 32 bits; the count must still be refused.
      {"count whose product wraps", 8, 0x15555556,
       "В первом элементе блока метаданных размер данных ( 8) не соответствует числу блоков "
       "(357913942)*12 в заголовке файла"},
      {"largest table", 1048572, 87381, ""},
      {"table over the limit", 1048584, 87382,
       "Размер блока метаданных 1048584 больше допустимого 1048576"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = read(table(c.dataSize), 0, true, c.expected);
    EXPECT_EQ(outcome.ok, c.message.empty()) << c.what;
    EXPECT_EQ(outcome.message, c.message) << c.what;
  }
}

}  // namespace
}  // namespace tarvik
