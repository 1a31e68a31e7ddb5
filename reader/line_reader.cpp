// Splitting an entry text into lines.
#include "reader/line_reader.h"

namespace tarvik {

LineReader::LineReader(std::string_view text) : text_(text.size() >= 3 ? text.substr(3) : text) {}

bool LineReader::readLine() {
  if (position_ >= text_.size())
    return false;
  size_t end = text_.find('\n', position_);
  if (end == std::string_view::npos)
    end = text_.size();
  line_ = platform::utf8ToUtf16(text_.substr(position_, end - position_));
  // Without a zero unit the size stays as it is.
  line_.resize(line_.find(u'\0') == platform::Text::npos ? line_.size() : line_.find(u'\0'));
  // After a last line without a line feed this is one past the end of the text, which the test at
  // the top accepts as finished.
  position_ = end + 1;
  return true;
}

}  // namespace tarvik
