// Graph output: the format told by the file name's extension.
#include "cli/brenn/graph_output.h"

#include "analyzer/name_hash.h"
#include "cli/brenn/text_file.h"
#include "platform/error_text.h"
#include "platform/file.h"
#include "platform/program.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

// The extension without its dot, lower-cased when it is one of those drawn.
std::string formatOf(const std::string& path) {
  // Takes the last dot of the whole path. For "a.b/graph" the extension is "b/graph", which
  // matches no format, just as a path without a dot does.
  const size_t dot = path.rfind('.');
  const platform::Text extension =
      platform::utf8ToUtf16(dot == std::string::npos ? "" : path.substr(dot + 1));
  for (const char* format : {"dot", "svg", "png"}) {
    // Returns the list's own spelling, not the path's, so "calls.SVG" gives "svg", which can be
    // compared and passed to -T as it is.
    if (sameName(extension, platform::utf8ToUtf16(format)))
      return format;
  }
  return {};
}

}  // namespace

bool writeGraph(const std::string& path, const std::string& dot,
                std::chrono::milliseconds timeLimit, std::string& error) {
  const std::string format = formatOf(path);
  // Decided before anything is written or started, so an unknown extension leaves no file behind.
  if (format.empty()) {
    error = path + ": the graph is written as .dot, .svg or .png";
    return false;
  }
  // DOT text needs no layout, so this form works without Graphviz installed.
  if (format == "dot")
    return writeTextFile(path, dot, error);
  platform::ErrorText failure;
  // For "calls.svg" this runs dot -Tsvg -o calls.svg: Graphviz writes the picture itself, and the
  // graph's text is handed over separately from the arguments.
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
