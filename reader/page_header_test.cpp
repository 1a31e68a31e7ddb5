// Page header checks: every result code, in the order the checks run.
#include "reader/page_header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tarvik {
namespace {

// Each field must be eight characters long, which puts the spaces at 10, 19 and 28 and the last
// line break at 29 and 30, 31 bytes in all.
std::string header(const char* dataSize, const char* pageSize, const char* nextPage) {
  return std::string("\r\n") + dataSize + " " + pageSize + " " + nextPage + " \r\n";
}

TEST(PageHeader, ResultCodes) {
  // 31 header bytes and 4 data bytes make 35, or 0x23. So a data size of 5 ends at 36, past the
  // end, and a next page at 0x23 is refused while 0x22, the last byte, is accepted.
  const std::string good = header("00000004", "00000004", "7fffffff") + "data";
  // Changes one byte in a copy, so each case breaks a single fixed position of an otherwise good
  // header.
  auto with = [&](size_t offset, char c) {
    std::string bytes = good;
    bytes[offset] = c;
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    int code;
  } cases[] = {
      {"good, end of chain", good, 0},
      {"header longer than the file", good.substr(0, 30), 1},
      {"no CR at 0", with(0, 'x'), 2},
      {"no LF at 1", with(1, 'x'), 3},
      {"no space at 10", with(10, 'x'), 4},
      {"no space at 19", with(19, 'x'), 5},
      {"no space at 28", with(28, 'x'), 6},
      {"no CR at 29", with(29, 'x'), 7},
      {"no LF at 30", with(30, 'x'), 8},
      {"upper-case dataSize", header("0000000A", "00000004", "7fffffff") + "data", 8},
      {"upper-case pageSize", header("00000004", "0000000A", "7fffffff") + "data", 9},
      {"upper-case nextPage", header("00000004", "00000004", "7FFFFFFF") + "data", 10},
      {"data past the end", header("00000005", "00000004", "7fffffff") + "data", 11},
      {"next page on itself", header("00000004", "00000004", "00000000") + "data", 12},
      {"next page at the end", header("00000004", "00000004", "00000023") + "data", 13},
      {"next page on the last byte", header("00000004", "00000004", "00000022") + "data", 0},
  };
  for (const Case& c : cases) {
    MemorySource source(c.bytes);
    PageHeader parsed;
    EXPECT_EQ(readPageHeader(source, 0, parsed), c.code) << c.what;
  }
}

// The header starts at 5 in a file of 5 + 31 + 20 = 56 bytes. Its data ends at 5 + 31 + 16 = 52
// and its next page, 45, lies after the header's own address and inside the file, so the checks
// pass. The page size of 0xffff exceeds the file and is still accepted, as it is not compared with
// the file size.
TEST(PageHeader, FieldsAndAddressChecks) {
  const std::string bytes =
      "12345" + header("00000010", "0000ffff", "0000002d") + std::string(20, 0);
  MemorySource source(bytes);
  PageHeader parsed;
  ASSERT_EQ(readPageHeader(source, 5, parsed), 0);
  EXPECT_EQ(parsed.dataSize, 0x10u);
  EXPECT_EQ(parsed.pageSize, 0xffffu);
  EXPECT_EQ(parsed.nextPage, 0x2du);
  // An address near 2^32 must not wrap around into the file.
  EXPECT_EQ(readPageHeader(source, 0xfffffff0u, parsed), 1);
}

// The source holds 20 bytes but reports 31, so the size comparison passes and the short read must
// be what gives code 1.
TEST(PageHeader, HeaderTheFileDoesNotDeliverDoesNotFit) {
  const std::string bytes = header("00000000", "00000000", "7fffffff");
  MemorySource shrunk(std::string_view(bytes).substr(0, 20), bytes.size());
  PageHeader parsed;
  EXPECT_EQ(readPageHeader(shrunk, 0, parsed), 1);
}

}  // namespace
}  // namespace tarvik
