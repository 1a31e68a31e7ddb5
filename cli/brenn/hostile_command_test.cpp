// Hostile uses of the brenn command: reports far longer than their module, written under a heap
// cap; writes that fail (a full device, a closed standard output, a full debug log); a debug log
// that names an input; paths that are not UTF-8.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

#include "cli/brenn/command.h"
#include "platform/test_files.h"

#if defined(__linux__)
#include <sys/stat.h>

#include <limits>
#include <thread>

#include "bench/heap_counter.h"
#include "platform/test_process.h"
#endif

namespace brenn::cli {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Opening the log would truncate the input before it is read: the same file under any path is
// refused before anything is opened.
TEST(HostileCommand, DebugLogThatIsAnInputIsAUsageError) {
  const std::string module = platform::utf16ToUtf8(platform::writeTestFile("input.txt", "А = 1;"));
  const std::string globals =
      platform::utf16ToUtf8(platform::writeTestFile("globals_input.txt", "Б = 2;"));
  const std::string otherPath = platform::testPath("./input.txt");
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"--debug-log", module, module}, module + " is the input " + module},
      {{"--debug-log", otherPath, "--json", module}, otherPath + " is the input " + module},
      {{"--debug-log", globals, "--globals-from", globals, module},
       globals + " is the input " + globals},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(runBrenn(c.arguments, out, err), kUsageError) << c.err;
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "brenn: --debug-log " + c.err + "\nTry 'brenn --help'.\n");
  }
  EXPECT_EQ(readFile(module), "А = 1;");
  EXPECT_EQ(readFile(globals), "Б = 2;");
}

#if defined(__linux__)
// Counts what reaches it and keeps only the beginning of each line (where a report names its
// file and its error) and the last bytes, so a report of any length can be checked without being
// held; it allocates nothing while the heap is capped.
class CountingOutput : public std::streambuf {
 public:
  CountingOutput() {
    head.reserve(kKept);
    tail.reserve(kKept);
  }

  static constexpr size_t kKept = 4096;
  static constexpr size_t kLineHead = 512;
  size_t bytes = 0;
  size_t lineEnds = 0;
  /// The first kLineHead bytes of every line, while they fit in kKept.
  std::string head;
  std::string tail;

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    const std::string_view piece(data, static_cast<size_t>(count));
    bytes += piece.size();
    for (char c : piece) {
      if (ofLine_ < kLineHead && head.size() < kKept)
        head.push_back(c);
      ++ofLine_;
      if (c == '\n') {
        ++lineEnds;
        ofLine_ = 0;
      }
    }
    for (char c : piece.substr(piece.size() > 16 ? piece.size() - 16 : 0)) {
      if (tail.size() == 16)
        tail.erase(0, 1);
      tail.push_back(c);
    }
    return count;
  }
  int_type overflow(int_type c) override {
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }

 private:
  size_t ofLine_ = 0;
};

// Х = Ф(Ф(...Ф(1)...)): every call's argument quotes all the calls inside it, so the report
// grows with the square of the depth while the module grows with the depth.
std::string nestedCalls(size_t depth) {
  std::string module = "Х = ";
  for (size_t i = 0; i < depth; ++i)
    module += "Ф(";
  return module + "1" + std::string(depth, ')') + ";";
}

struct Outcome {
  int status = -1;
  std::string err;
  CountingOutput out;
};

// On this system a path is bytes: a name that is not UTF-8 opens the file of that name; the JSON
// report shows it as valid UTF-8 and keeps its bytes in hex, which the reduce step reads back.
TEST(HostileCommand, PathThatIsNotUtf8) {
  const std::string folder = platform::testPath("");
  const std::string path = folder + "\xE9.txt";
  std::ofstream(path, std::ios::binary) << "Процедура П()\nКонецПроцедуры\n";
  std::ostringstream out, err;
  EXPECT_EQ(runBrenn({"--json", "--quiet", path}, out, err), kAllParsed) << err.str();
  EXPECT_EQ(out.str().rfind("{\"file\":\"" + folder + "\uFFFD.txt\",\"fileBytes\":\"" +
                                platform::hexOfBytes(path) + "\",\"parsed\":true,\"error\":\"\",",
                            0),
            0u)
      << out.str();
  EXPECT_EQ(err.str(), "");
  const std::string saved = folder + "saved.jsonl";
  std::ofstream(saved, std::ios::binary) << out.str();
  std::ostringstream direct, reduced, ignored;
  EXPECT_EQ(runBrenn({"xref", path}, direct, ignored), kAllParsed);
  EXPECT_EQ(runBrenn({"xref", "--from-json", saved}, reduced, ignored), kAllParsed);
  EXPECT_EQ(reduced.str(), direct.str());
  EXPECT_NE(direct.str().find(folder + "\\xe9.txt:1: "), std::string::npos) << direct.str();
}

// Runs the command with the heap capped at `budget` bytes beyond what is in use now.
void runCapped(const std::vector<std::string>& args, size_t budget, Outcome& outcome) {
  std::ostream out(&outcome.out);
  std::ostringstream err;
  err.str(std::string(4096, ' '));
  err.str("");
  bench::capHeap(bench::startHeapPeak() + budget);
  outcome.status = runBrenn(args, out, err);
  bench::capHeap(std::numeric_limits<size_t>::max());
  outcome.err = err.str();
}

TEST(HostileCommand, NestedCallsAreReportedInBoundedMemory) {
  constexpr size_t kDepth = 6000;
  const std::string module =
      platform::utf16ToUtf8(platform::writeTestFile("nested.txt", nestedCalls(kDepth)));
  // The arguments alone: 4 bytes per enclosing call and the innermost "1", for every call.
  const size_t argumentBytes = 2 * kDepth * (kDepth - 1) + kDepth;
  for (const char* jobs : {"1", "2"}) {
    Outcome outcome;
    runCapped({"--json", "--quiet", "--search-function", "Ф", "-j", jobs, module, module}, 24 << 20,
              outcome);
    EXPECT_EQ(outcome.status, kAllParsed) << jobs << outcome.err;
    EXPECT_EQ(outcome.err, "") << jobs;
    EXPECT_EQ(outcome.out.lineEnds, 2u) << jobs;
    EXPECT_GT(outcome.out.bytes, 2 * argumentBytes) << jobs;
    EXPECT_EQ(outcome.out.tail.substr(outcome.out.tail.size() - 2), "}\n") << jobs;
  }
}

// Wherever the memory runs out (the options, the threads, ParseFile, the report), the run ends
// with the allocation message as its file's error and exit status 1, never by an exception.
TEST(HostileCommand, RunningOutOfMemoryFailsTheFile) {
  const std::string module =
      platform::utf16ToUtf8(platform::writeTestFile("nested_small.txt", nestedCalls(1500)));
  size_t failed = 0;
  for (const char* jobs : {"1", "2"}) {
    for (size_t budget = 1 << 10; budget <= 64 << 20; budget *= 4) {
      Outcome outcome;
      ASSERT_NO_THROW(runCapped({"--json", "--search-function", "Ф", "-j", jobs, module, module},
                                budget, outcome))
          << jobs << " " << budget;
      if (outcome.status == kAllParsed)
        continue;
      ++failed;
      EXPECT_EQ(outcome.status, kSomeFailed) << jobs << " " << budget;
      // ParseFile's own failure is the report's error; the others are told on standard error.
      EXPECT_NE((outcome.err + outcome.out.head).find("Ошибка выделения памяти"), std::string::npos)
          << jobs << " " << budget << outcome.err << outcome.out.head;
    }
  }
  EXPECT_GT(failed, 0u);
}

// The report without its file name, to compare the reports of one text read from two paths.
std::string withoutFileName(const std::string& report) { return report.substr(report.find(",")); }

// Devices, pipes and the files of /proc tell no size, or a wrong one: each is read to its end,
// and one that never ends fails on the memory it asks for, not by running forever.
TEST(HostileCommand, DevicesAndPipesAsModules) {
  const std::string text = "Процедура А()\r\n\tБ();\r\nКонецПроцедуры\r\n";
  const std::string module = platform::utf16ToUtf8(platform::writeTestFile("piped.txt", text));
  std::ostringstream fileOut, fileErr;
  ASSERT_EQ(runBrenn({"--json", module}, fileOut, fileErr), kAllParsed);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::thread writer([&] {
    EXPECT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(ends[1]);
  });
  std::ostringstream pipeOut, pipeErr;
  EXPECT_EQ(runBrenn({"--json", "/dev/fd/" + std::to_string(ends[0])}, pipeOut, pipeErr),
            kAllParsed)
      << pipeOut.str();
  writer.join();
  close(ends[0]);
  EXPECT_EQ(withoutFileName(pipeOut.str()), withoutFileName(fileOut.str()));

  // "-" is the standard input, here a pipe as well.
  const std::string fifo = platform::testPath("module.fifo");
  const std::string report = platform::testPath("stdin.json");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread feeder([&] { std::ofstream(fifo, std::ios::binary) << text; });
  const platform::ProgramRun fromInput =
      platform::runProgram(BRENN_PROGRAM, {"--json", "-"}, report.c_str(), fifo.c_str());
  feeder.join();
  EXPECT_EQ(fromInput.status, kAllParsed) << fromInput.err;
  EXPECT_EQ(readFile(report), "{\"file\":\"-\"" + withoutFileName(fileOut.str()));
  // The log would truncate the file the standard input reads.
  EXPECT_EQ(
      platform::runProgram(BRENN_PROGRAM, {"--debug-log", module, "-"}, "/dev/null", module.c_str())
          .status,
      kUsageError);
  EXPECT_EQ(readFile(module), text);

  std::ostringstream procOut, procErr;
  EXPECT_EQ(runBrenn({"--json", "/proc/self/status"}, procOut, procErr), kAllParsed);
  EXPECT_EQ(procOut.str().find("\"moduleMD5\":\"\""), std::string::npos) << procOut.str();

  Outcome zeros;
  runCapped({"/dev/zero"}, 64 << 20, zeros);
  EXPECT_EQ(zeros.status, kSomeFailed);
  EXPECT_EQ(zeros.out.head.rfind(
                "/dev/zero: not parsed\n  error: Ошибка выделения памяти в размере: ", 0),
            0u)
      << zeros.out.head;
}

// A report or a log that did not reach its file fails the run with the runtime's reason, whatever
// stage the bytes were in: written at once, left in a buffer until the end, or never accepted.
TEST(HostileCommand, FailedWritesFailTheRun) {
  const std::string module = platform::utf16ToUtf8(platform::writeTestFile("written.txt", "А;"));
  const std::string noSpace = "brenn: write error: No space left on device\n";
  const struct {
    std::vector<std::string> arguments;
    const char* output;
    std::string err;
  } cases[] = {
      {{"--json", module}, "/dev/full", noSpace},
      {{module}, "/dev/full", noSpace},
      {{"--json", "-j", "2", module, module, module}, "/dev/full", noSpace},
      {{"--version"}, "/dev/full", noSpace},
      {{"--json", module}, nullptr, "brenn: write error: Bad file descriptor\n"},
      {{"--json", "-j", "2", module, module}, nullptr, "brenn: write error: Bad file descriptor\n"},
      {{"--debug-log", "/dev/full", module},
       "/dev/null",
       "brenn: /dev/full: No space left on device\n"},
      // The run's one log fails each module that could not write to it.
      {{"xref", "--debug-log", "/dev/full", module},
       "/dev/null",
       module + ": error: /dev/full: No space left on device\n"},
  };
  for (const auto& c : cases) {
    const platform::ProgramRun run = platform::runProgram(BRENN_PROGRAM, c.arguments, c.output);
    EXPECT_EQ(run.status, kSomeFailed) << c.arguments[0] << " " << (c.output ? c.output : "closed");
    // The summary of the files analysed may stand beside the failure.
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments[0] << ": " << run.err;
  }
}
#endif

}  // namespace
}  // namespace brenn::cli
