// Programs started with a time limit: each outcome, the program's own words in the message, and
// pipes that neither side leaves full.
#include "platform/program.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

std::string describe(ProgramOutcome outcome, const ErrorText& error) {
  const char* names[] = {"succeeded", "not started", "failed", "timed out"};
  std::string text = names[static_cast<int>(outcome)];
  return error.empty() ? text : text + ": " + utf16ToUtf8(error.text());
}

struct Case {
  std::vector<std::string> argv;
  size_t inputBytes;
  const char* outcome;
};

#ifndef _WIN32
TEST(Program, OutcomesAndMessages) {
  const Case cases[] = {
      {{"true"}, 0, "succeeded"},
      // A megabyte through a child that writes it all back: both pipes keep flowing.
      {{"cat"}, 1 << 20, "succeeded"},
      {{"sh", "-c", "echo first line >&2; echo second >&2; exit 3"},
       0,
       "failed: sh exited with status 3: first line"},
      {{"sh", "-c", "kill -TERM $$"}, 0, "failed: sh was stopped by signal 15"},
      {{"sh", "-c", "exit 1"}, 0, "failed: sh exited with status 1"},
      {{"head", "-c", "1"}, 1 << 20, "failed: head did not read all of its input"},
      {{"no-such-program-of-the-kit"},
       0,
       "not started: no-such-program-of-the-kit: No such file or directory"},
      {{"sleep", "60"}, 0, "timed out: sleep did not finish within 1 s and was ended"},
  };
  for (const Case& c : cases) {
    ErrorText error;
    const ProgramOutcome outcome =
        runProgram(c.argv, std::string(c.inputBytes, 'x'), std::chrono::seconds(1), error);
    EXPECT_EQ(describe(outcome, error), c.outcome) << c.argv.back();
  }
}
#else
TEST(Program, OutcomesAndMessages) {
  const Case cases[] = {
      {{"cmd", "/c", "exit 3"}, 0, "failed: cmd exited with status 3"},
      {{"cmd", "/c", "exit 0"}, 0, "succeeded"},
  };
  for (const Case& c : cases) {
    ErrorText error;
    const ProgramOutcome outcome =
        runProgram(c.argv, std::string(c.inputBytes, 'x'), std::chrono::seconds(10), error);
    EXPECT_EQ(describe(outcome, error), c.outcome) << c.argv.back();
  }
}
#endif

}  // namespace
}  // namespace platform
