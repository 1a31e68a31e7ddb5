// The protocol's base layer: each message a header of "Name: value" lines, a blank line, and as
// many bytes of content as its Content-Length says.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lsp {

enum class FrameStatus {
  Message,
  /// The header gave no valid Content-Length; reading goes on at the next header.
  BadHeader,
  /// The input ended, or stopped in the middle of a message.
  End,
};

/// Reads the next message into `content`; for BadHeader, `error` says what was wrong.
FrameStatus readFrame(std::istream& in, std::string& content, std::string& error);

/// Writes `content` as one message and flushes, so that the client sees it at once.
void writeFrame(std::ostream& out, std::string_view content);
/// The same for content made of `parts` in their order, which are not joined first: a long
/// answer's pieces go out as they stand.
void writeFrame(std::ostream& out, const std::vector<std::string_view>& parts);

}  // namespace lsp
