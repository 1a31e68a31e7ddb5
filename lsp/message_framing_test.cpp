// Tests of message framing: well-formed messages, and the broken headers the server reads past.
#include "lsp/message_framing.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lsp {
namespace {

std::string readAll(const std::string& input) {
  std::istringstream in(input);
  std::string content, error, seen;
  for (;;) {
    const FrameStatus status = readFrame(in, content, error);
    if (status == FrameStatus::End)
      return seen + "<end>";
    seen += status == FrameStatus::Message ? "[" + content + "]" : "{" + error + "}";
  }
}

TEST(MessageFraming, ReadsMessagesAndReadsPastBrokenHeaders) {
  struct Case {
    const char* input;
    const char* seen;
  };
  const Case cases[] = {
      {"Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]", "[{}][[1]]<end>"},
      {"Content-Type: x\r\ncontent-length:  2 \r\n\r\n{}", "[{}]<end>"},
      {"Content-Length: 2x\r\n\r\n{}Content-Length: 2\r\n\r\n[]",
       "{the header's Content-Length is not a number of bytes}[[]]<end>"},
      {"X: y\r\n\r\nContent-Length: 2\r\n\r\n[]", "{the header has no Content-Length}[[]]<end>"},
      {"Content-Length: 99999999999999999999\r\n\r\n{}",
       "{the header's Content-Length is not a number of bytes}<end>"},
      // The content stops short: the input ended in the middle of a message.
      {"Content-Length: 10\r\n\r\n{}", "<end>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readAll(c.input), c.seen) << c.input;
}

TEST(MessageFraming, WritesTheLengthInBytes) {
  std::ostringstream out;
  writeFrame(out, "\"Я\"");
  EXPECT_EQ(out.str(), "Content-Length: 4\r\n\r\n\"Я\"");
}

}  // namespace
}  // namespace lsp
