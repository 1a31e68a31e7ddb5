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

// The programs every system of the kit's tests has: the shell's tools on POSIX, cmd and ping
// under Windows (and Wine).
#ifndef _WIN32
const Case kCases[] = {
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
#else
const Case kCases[] = {
    {{"cmd", "/c", "exit", "0"}, 0, "succeeded"},
    {{"cmd", "/c", "exit", "3"}, 0, "failed: cmd exited with status 3"},
    {{"cmd", "/c", "echo", "first", "line", "1>&2", "&", "exit", "4"},
     0,
     "failed: cmd exited with status 4: first line"},
    // Ended with its job.
    {{"ping", "-n", "60", "127.0.0.1"},
     0,
     "timed out: ping did not finish within 1 s and was ended"},
};
#endif

TEST(Program, OutcomesAndMessages) {
  for (const Case& c : kCases) {
    ErrorText error;
    const ProgramOutcome outcome =
        runProgram(c.argv, std::string(c.inputBytes, 'x'), std::chrono::seconds(1), error);
    EXPECT_EQ(describe(outcome, error), c.outcome) << c.argv.back();
  }
}

}  // namespace
}  // namespace platform
