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
  out += ']';
  const Json read = Json::parse(out);
  EXPECT_EQ(read[0], "Я \"q\" \\ \t\x01");
  EXPECT_EQ(read[1]["uri"], "file:///a%20b");
  EXPECT_EQ(read[1]["range"]["start"]["character"], 4);
  EXPECT_EQ(read[1]["range"]["end"]["character"], 10);
  EXPECT_EQ(read[1]["range"]["end"]["line"], 1);
}

}  // namespace
}  // namespace lsp
