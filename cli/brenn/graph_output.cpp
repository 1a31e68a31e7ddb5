// Graph output: the format told by the file name's extension.
#include "cli/brenn/graph_output.h"

#include <cerrno>
#include <cstdio>

#include "analyzer/name_hash.h"
#include "platform/error_text.h"
#include "platform/file.h"
#include "platform/program.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

// The extension without its dot, lower-cased when it is one of those drawn.
std::string formatOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  const platform::Text extension =
      platform::utf8ToUtf16(dot == std::string::npos ? "" : path.substr(dot + 1));
  for (const char* format : {"dot", "svg", "png"}) {
    if (sameName(extension, platform::utf8ToUtf16(format)))
      return format;
  }
  return {};
}

bool writeText(const std::string& path, const std::string& dot, std::string& error) {
  FILE* file = platform::openFile(platform::pathFromBytes(path), "wb");
  if (!file) {
    error = path + ": " + platform::utf16ToUtf8(platform::errorDescription(errno));
    return false;
  }
  // The error of the step that failed: a full disk shows at the write or only at the close,
  // when the buffered text goes out.
  errno = 0;
  const bool written = std::fwrite(dot.data(), 1, dot.size(), file) == dot.size();
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  const int closeError = errno;
  if (written && closed)
    return true;
  error = path + ": " +
          platform::utf16ToUtf8(platform::errorDescription(written ? closeError : writeError));
  return false;
}

}  // namespace

bool writeGraph(const std::string& path, const std::string& dot,
                std::chrono::milliseconds timeLimit, std::string& error) {
  const std::string format = formatOf(path);
  if (format.empty()) {
    error = path + ": the graph is written as .dot, .svg or .png";
    return false;
  }
  if (format == "dot")
    return writeText(path, dot, error);
  platform::ErrorText failure;
  switch (platform::runProgram({"dot", "-T" + format, "-o", path}, dot, timeLimit, failure)) {
  case platform::ProgramOutcome::Succeeded:
    return true;
  case platform::ProgramOutcome::NotStarted:
    error = path + ": Graphviz's dot is needed to draw ." + format + " (" +
            platform::utf16ToUtf8(failure.text()) + "); --graph with a .dot file writes the text";
    return false;
  case platform::ProgramOutcome::Failed:
    error = path + ": " + platform::utf16ToUtf8(failure.text());
    return false;
  case platform::ProgramOutcome::TimedOut:
    error = path + ": " + platform::utf16ToUtf8(failure.text()) +
            "; draw fewer nodes (--max-nodes, --exclude) or allow it longer (--graph-timeout)";
    return false;
  }
  return false;
}

}  // namespace brenn::cli
