// Entry names from header blocks, the directory's messages and first-in-table-order lookup.
#include "reader/entry_directory.h"

#include <gtest/gtest.h>

#include "reader/writer/cf_writer.h"

namespace tarvik {
namespace {

using platform::Text;
using platform::utf16ToUtf8;

// The name starts at byte 20 and takes two bytes a unit: 22 bytes give (22 - 20) / 2 = 1 unit, 23
// also give 1 because the odd byte is dropped, and 276 give 128.
TEST(EntryName, SizesOfTheHeaderBlock) {
  struct Case {
    uint32_t size;
    bool ok;
    size_t nameUnits;
  } cases[] = {{21, false, 0}, {22, true, 1}, {23, true, 1}, {276, true, 128}, {277, false, 0}};
  for (const Case& c : cases) {
    CfBlock block;
    // With no zero unit in the block, the size alone decides the length of the name.
    block.data.assign(c.size, 'a');  // every unit is U+6161
    block.size = c.size;
    Text name;
    EXPECT_EQ(takeEntryName(block, name), c.ok) << c.size;
    if (c.ok) {
      EXPECT_EQ(name, Text(c.nameUnits, u'\x6161')) << c.size;
    }
  }
}

TEST(EntryName, ZeroUnitEndsTheName) {
  CfBlock block;
  // The explicit length 5 keeps the zero unit and the "cd" after it; a bare literal would end at
  // the zero.
  const std::string bytes = cfpack::headerBlockFor(Text(u"ab\0cd", 5));
  block.data.assign(bytes.begin(), bytes.end());
  block.size = static_cast<uint32_t>(bytes.size());
  Text name;
  ASSERT_TRUE(takeEntryName(block, name));
  EXPECT_EQ(name, u"ab");
}

// Filled in place by reference: the directory's index views its own entries, so a copied index
// would still point at the names of the original.
struct Loaded {
  bool ok;
  std::string message;
  EntryDirectory directory;
  cfpack::CfImage image;
};

// Returns void because ASSERT_TRUE leaves the function without a value.
void load(cfpack::CfWriter& writer, Loaded& loaded) {
  loaded.image = writer.build();
  MemorySource source(loaded.image.bytes);
  CfBlock table;
  ASSERT_TRUE(readBlock(source, table, 16));
  platform::ErrorText error;
  // A table record takes 12 bytes, so four entries make a 48-byte table.
  loaded.ok = loaded.directory.load(source, table, table.size / 12, error);
  loaded.message = utf16ToUtf8(error.text());
}

TEST(EntryDirectory, LookupKeepsTheFirstInTableOrderAndCase) {
  cfpack::CfWriter writer;
  writer.addEntry(u"root", "1");
  writer.addEntry(u"Root", "2");
  writer.addEntry(u"root", "3");
  writer.addEntry(u"имя", "4");
  Loaded loaded;
  load(writer, loaded);
  ASSERT_TRUE(loaded.ok) << loaded.message;
  ASSERT_EQ(loaded.directory.entries().size(), 4u);
  const struct {
    Text name;
    int index;  // -1: not found
  } cases[] = {{u"root", 0}, {u"Root", 1}, {u"ROOT", -1}, {u"имя", 3}, {Text(u"имя\0x", 5), 3}};
  for (const auto& c : cases) {
    const EntryRecord* found = loaded.directory.find(c.name);
    // Pointers are compared, since entries 0 and 2 have equal names and only the address tells
    // them apart.
    const EntryRecord* expected = c.index < 0 ? nullptr : &loaded.directory.entries()[c.index];
    EXPECT_EQ(found, expected) << utf16ToUtf8(c.name);
  }
  // The later duplicate stays in the list although a lookup by name gives entry 0.
  EXPECT_EQ(loaded.directory.entries()[2].dataAddress, loaded.image.entries[2].dataAddress);
}

TEST(EntryDirectory, Messages) {
  cfpack::CfWriter shortName;
  shortName.addEntry(u"a", "");
  shortName.addEntry(u"b", "");
  // One byte under the minimum of 22: the block itself still reads, and taking its name fails.
  shortName.entries()[1].headerBlock.resize(21);

  cfpack::CfWriter brokenHeader;
  brokenHeader.addEntry(u"a", "");

  Loaded name;
  load(shortName, name);
  EXPECT_FALSE(name.ok);
  EXPECT_EQ(name.message, "Ошибка при получении имени блока по адресу " +
                              std::to_string(name.image.entries[1].headerAddress));

  // Built here and not through load(), as the image must be damaged between building and reading.
  cfpack::CfImage image = brokenHeader.build();
  const uint32_t address = image.entries[0].headerAddress;
  // Spoils the first byte of the header block's page, so the block read fails before a name is
  // looked for, and its own message follows the directory's.
  image.bytes[address] = 'x';
  MemorySource source(image.bytes);
  CfBlock table;
  ASSERT_TRUE(readBlock(source, table, 16));
  EntryDirectory directory;
  platform::ErrorText error;
  EXPECT_FALSE(directory.load(source, table, 1, error));
  EXPECT_EQ(utf16ToUtf8(error.text()), "Ошибка при чтении блока  с именем по адресу " +
                                           std::to_string(address) +
                                           ". Ошибка чтения первого элемента блока № 2");
}

}  // namespace
}  // namespace tarvik
