// Messages of failed program runs: the program's own words where it gave any.
#include "platform/program_messages.h"

namespace platform {
namespace {

// The first line that is not blank, without its line end and the blanks around it.
std::string_view firstLine(std::string_view text) {
  const size_t begin = text.find_first_not_of("\r\n \t");
  if (begin == std::string_view::npos)
    return {};
  text.remove_prefix(begin);
  text = text.substr(0, text.find_first_of("\r\n"));
  return text.substr(0, text.find_last_not_of(" \t") + 1);
}

}  // namespace

ProgramOutcome programFailed(const std::string& name, std::string_view ending,
                             std::string_view errOutput, ErrorText& error) {
  const std::string_view said = firstLine(errOutput);
  if (said.empty())
    error.fail(u"%s %s", utf8ToUtf16(name), utf8ToUtf16(ending));
  else
    error.fail(u"%s %s: %s", utf8ToUtf16(name), utf8ToUtf16(ending), utf8ToUtf16(said));
  return ProgramOutcome::Failed;
}

ProgramOutcome programTimedOut(const std::string& name, std::chrono::milliseconds timeLimit,
                               ErrorText& error) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeLimit).count();
  error.fail(u"%s did not finish within %s s and was ended", utf8ToUtf16(name),
             widen(std::to_string(seconds)));
  return ProgramOutcome::TimedOut;
}

}  // namespace platform
