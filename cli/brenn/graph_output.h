// The call graph written where `brenn xref --graph FILE` asks: DOT text as it stands, or a
// picture laid out by Graphviz's dot program.
#pragma once

#include <chrono>
#include <string>

namespace brenn::cli {

/// Writes `dot` to `path`: as text when the name ends in .dot, through `dot -Tsvg` or
/// `dot -Tpng` when it ends in .svg or .png, ended after `timeLimit`; false with a one-line
/// reason.
bool writeGraph(const std::string& path, const std::string& dot,
                std::chrono::milliseconds timeLimit, std::string& error);

}  // namespace brenn::cli
