// Tests of JSON text: what the library reads back is what was written.
#include "lsp/json_text.h"

#include <gtest/gtest.h>

#include "lsp/json_rpc.h"

namespace lsp {
namespace {

TEST(JsonText, ReadsBackAsWritten) {
  std::string out = "[";
  {
    // Room for a little only, so that the text grows while it is written.
    JsonText json(out, 8);
    json.string("Я \"q\" \\ \t\x01").raw(",");
    json.location("file:///a%20b", {{1, 2, 4}, {1, 5, 10}}, PositionEncoding::Utf8).raw(",");
    // One string written in parts, UTF-16 among them: a call item's detail is.
    json.raw("\"").escaped(platform::TextView(u"Склад\"\\\n\xD800")).escaped("(a, b)").raw("\",");
    json.number(-2147483647 - 1).raw(",").number(1234).raw(",").number(99).raw(",");
    json.range({{0, 0, 0}, {123456789, 2147483647, 7}}, PositionEncoding::Utf16);
  }
  // The writes one at a time, after the writer went.
  out += ',';
  appendJsonString(out, "\"Я\"");
  out += ",\"";
  appendEscaped(out, platform::TextView(u"\\Ж"));
  out += "\",";
  appendNumber(out, 10000);
  out += ']';
  const Json read = Json::parse(out);
  EXPECT_EQ(read[0], "Я \"q\" \\ \t\x01");
  EXPECT_EQ(read[1]["uri"], "file:///a%20b");
  EXPECT_EQ(read[1]["range"]["start"]["character"], 4);
  EXPECT_EQ(read[1]["range"]["end"]["character"], 10);
  EXPECT_EQ(read[1]["range"]["end"]["line"], 1);
  EXPECT_EQ(read[2], "Склад\"\\\n\uFFFD(a, b)");
  EXPECT_EQ(read[3], -2147483647 - 1);
  EXPECT_EQ(read[4], 1234);
  EXPECT_EQ(read[5], 99);
  EXPECT_EQ(
      read[6].dump(),
      R"({"end":{"character":2147483647,"line":123456789},"start":{"character":0,"line":0}})");
  EXPECT_EQ(read[7], "\"Я\"");
  EXPECT_EQ(read[8], "\\Ж");
  EXPECT_EQ(read[9], 10000);
  EXPECT_EQ(read.size(), 10u);
}

}  // namespace
}  // namespace lsp
