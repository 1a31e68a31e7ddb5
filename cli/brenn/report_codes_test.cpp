// Tests of the words the readable report gives the codes.
#include "cli/brenn/report_codes.h"

#include <gtest/gtest.h>

namespace brenn::cli {
namespace {

// Checks the names of codes inside and just outside the tables, and of context masks that are
// empty, full or partial.
TEST(ReportCodes, NamesOfCodes) {
  EXPECT_EQ(callTypeName(3), "common module call");
  EXPECT_EQ(callTypeName(6), "6");
  EXPECT_EQ(callTypeName(-1), "-1");
  EXPECT_EQ(directiveName(0), "none");
  EXPECT_EQ(directiveName(5), "&AtClientAtServer");
  // The mask 21 is 16 + 4 + 1, so it names contexts 0, 2 and 4, in bit order.
  const struct {
    int32_t mask;
    const char* names;
  } masks[] = {
      {0, "none"},
      {3, "client, server"},
      {21, "client, client and server, client and external connection"},
      {8, "external connection"},
      {31, "all contexts"},
  };
  for (const auto& m : masks)
    EXPECT_EQ(contextNames(m.mask), m.names) << m.mask;
}

}  // namespace
}  // namespace brenn::cli
