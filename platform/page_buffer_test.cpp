// Tests of the page buffer: a stretch handed back leaves the bytes around it as they were.
#include "platform/page_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform {
namespace {

TEST(PageBuffer, AReleasedStretchLeavesThePagesPartlyOutsideIt) {
  const size_t page = pageSize();
  PageBuffer buffer;
  ASSERT_TRUE(buffer.allocate(8 * page + 100));
  std::memset(buffer.data(), 'x', buffer.size());
  // From the middle of the first page to the middle of the sixth: the second to fifth go.
  buffer.release(page / 2, 5 * page);
  for (const size_t kept :
       {size_t{0}, page / 2, page - 1, 5 * page, 5 * page + page / 2, 8 * page + 99})
    EXPECT_EQ(buffer.data()[kept], 'x') << kept;
  // Releasing past the end, or nothing, is harmless.
  buffer.release(7 * page, 10 * page);
  buffer.release(0, 0);
  EXPECT_EQ(buffer.data()[0], 'x');
  EXPECT_EQ(buffer.data()[8 * page + 99], 'x');
}

}  // namespace
}  // namespace platform
