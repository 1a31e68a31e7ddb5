// Inflation into the growing shared buffer: capacities, the ceiling and damaged streams.
#include "reader/inflate_buffer.h"

#include <gtest/gtest.h>

#include <string>

#include "reader/writer/cf_writer.h"

namespace tarvik {
namespace {

// Text that compresses poorly enough to need its full length of output room early.
std::string textOf(size_t length) {
  std::string text;
  uint32_t state = 12345;
  while (text.size() < length) {
    // Unsigned overflow wraps, so the text depends on nothing but the length asked for.
    state = state * 1103515245 + 12345;
    text.push_back(static_cast<char>('a' + (state >> 16) % 26));
  }
  return text;
}

bool inflate(InflateBuffer& buffer, const std::string& stream) {
  return buffer.inflateInto(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
}

TEST(InflateBuffer, GrowsByDoublingAndKeepsItsCapacity) {
  InflateBuffer buffer;
  // 3000 bytes overflow 1024 and then 2048, so the stream is inflated from its start three times
  // and ends in a buffer of 4096.
  const std::string text = textOf(3000);
  ASSERT_TRUE(inflate(buffer, cfpack::deflateRaw(text)));
  EXPECT_EQ(buffer.text(), text);
  EXPECT_EQ(buffer.capacity(), 4096u);
  ASSERT_TRUE(inflate(buffer, cfpack::deflateRaw("short")));
  // The buffer still has room for the long text, so this also checks that the view ends at the new
  // length.
  EXPECT_EQ(buffer.text(), "short");
  EXPECT_EQ(buffer.capacity(), 4096u);
}

TEST(InflateBuffer, EmptyDataIsAnEmptyText) {
  InflateBuffer buffer;
  // Input of length zero returns before zlib is called, but after the first allocation, hence the
  // capacity of 1024 below.
  EXPECT_TRUE(inflate(buffer, ""));
  EXPECT_EQ(buffer.text(), "");
  EXPECT_EQ(buffer.capacity(), 1024u);
  EXPECT_TRUE(inflate(buffer, cfpack::deflateRaw("")));
  EXPECT_EQ(buffer.text(), "");
}

TEST(InflateBuffer, CeilingOfFourMebibytes) {
  InflateBuffer buffer;
  const std::string largest(4194304, 'x');
  ASSERT_TRUE(inflate(buffer, cfpack::deflateRaw(largest)));
  EXPECT_EQ(buffer.text().size(), largest.size());
  EXPECT_EQ(buffer.capacity(), 4194304u);
  EXPECT_FALSE(buffer.overLimit());
  EXPECT_FALSE(inflate(buffer, cfpack::deflateRaw(largest + "x")));
  EXPECT_TRUE(buffer.overLimit());
}

// A limit of its own, which need not be a power of two: the last capacity is the limit itself,
// and only a text longer than it is over the limit, never a damaged one.
TEST(InflateBuffer, LimitOfItsOwn) {
  const std::string text = textOf(5000);
  InflateBuffer buffer(5000);
  ASSERT_TRUE(inflate(buffer, cfpack::deflateRaw(text)));
  EXPECT_EQ(buffer.text(), text);
  EXPECT_EQ(buffer.capacity(), 5000u);
  EXPECT_FALSE(inflate(buffer, cfpack::deflateRaw(text + "x")));
  EXPECT_TRUE(buffer.overLimit());
  EXPECT_FALSE(inflate(buffer, "\xff\xff\xff\xff"));
  EXPECT_FALSE(buffer.overLimit());

  InflateBuffer small(100);
  ASSERT_TRUE(inflate(small, cfpack::deflateRaw(textOf(100))));
  EXPECT_EQ(small.capacity(), 100u);
  EXPECT_FALSE(inflate(small, cfpack::deflateRaw(textOf(101))));
  EXPECT_TRUE(small.overLimit());
}

TEST(InflateBuffer, AcceptsFewerBytesThanATrailerAfterTheFinalBlock) {
  const std::string text = textOf(2000);
  InflateBuffer buffer;
  // Three bytes are exactly kTrailerSlack; the four of "junk" in the next test are one too many.
  ASSERT_TRUE(inflate(buffer, cfpack::deflateRaw(text) + "abc"));
  EXPECT_EQ(buffer.text(), text);
}

TEST(InflateBuffer, DamagedStreamsFail) {
  const std::string stream = cfpack::deflateRaw(textOf(2000));
  struct Case {
    const char* what;
    std::string input;
  } cases[] = {
      {"stops before its final block", stream.substr(0, stream.size() / 2)},
      {"last byte missing", stream.substr(0, stream.size() - 1)},
      {"bytes after the final block", stream + "junk"},
      {"not deflate data", "\xff\xff\xff\xff"},
  };
  for (const Case& c : cases) {
    // A new buffer for each case starts again at the first capacity, so no case depends on the
    // growth of another.
    InflateBuffer buffer;
    EXPECT_FALSE(inflate(buffer, c.input)) << c.what;
  }
}

}  // namespace
}  // namespace tarvik
