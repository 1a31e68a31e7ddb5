// The call graph in Graphviz's DOT language, laid out left to right.
#pragma once

#include <string>

#include "configuration/answers/call_graph.h"

namespace brenn::configuration {

/// The DOT text (UTF-8): interfaces are boxes, common modules ellipses, other modules folders,
/// folded nodes 3D boxes; the focus is drawn with a thick line; each edge carries its number of
/// calls as an external label, and calls that reach a module but no exported procedure of it are
/// red and dashed. The legend names the modules left out.
std::string callGraphDot(const CallGraph& graph);

}  // namespace brenn::configuration
