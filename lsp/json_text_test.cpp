// Tests of JSON text: what the library reads back is what was written.
#include "lsp/json_text.h"

#include <gtest/gtest.h>

#include "lsp/json_rpc.h"

namespace lsp {
namespace {

TEST(JsonText, ReadsBackAsWritten) {
  std::string out = "[";
  appendJsonString(out, "Я \"q\" \\ \t\x01");
  out += ',';
  appendLocation(out, "file:///a%20b", {{1, 2, 4}, {1, 5, 10}}, PositionEncoding::Utf8);
  // One string written in parts, UTF-16 among them: a call item's detail is.
  out += ",\"";
  appendEscaped(out, platform::TextView(u"Склад\"\\\n\xD800"));
  appendEscaped(out, "(a, b)");
  out += "\",";
  appendNumber(out, -2147483647 - 1);
  out += ',';
  appendRange(out, {{0, 0, 0}, {123456789, 2147483647, 7}}, PositionEncoding::Utf16);
  out += ']';
  const Json read = Json::parse(out);
  EXPECT_EQ(read[0], "Я \"q\" \\ \t\x01");
  EXPECT_EQ(read[1]["uri"], "file:///a%20b");
  EXPECT_EQ(read[1]["range"]["start"]["character"], 4);
  EXPECT_EQ(read[1]["range"]["end"]["character"], 10);
  EXPECT_EQ(read[1]["range"]["end"]["line"], 1);
  EXPECT_EQ(read[2], "Склад\"\\\n\uFFFD(a, b)");
  EXPECT_EQ(read[3], -2147483647 - 1);
  EXPECT_EQ(
      read[4].dump(),
      R"({"end":{"character":2147483647,"line":123456789},"start":{"character":0,"line":0}})");
}

}  // namespace
}  // namespace lsp
