// JSON text written straight, for the answers that list thousands of places (a hub's callers):
// building the library's objects for each would cost more than the answer's use of them.
#pragma once

#include <string>
#include <string_view>

#include "lsp/text_positions.h"

namespace lsp {

/// Appends `text` (UTF-8) as a JSON string, quoted and escaped.
void appendJsonString(std::string& out, std::string_view text);
/// Appends a protocol Range of `span`.
void appendRange(std::string& out, const TextSpan& span, PositionEncoding encoding);
/// Appends a protocol Location: `uri`, as fileUri writes it, needs no escaping.
void appendLocation(std::string& out, std::string_view uri, const TextSpan& span,
                    PositionEncoding encoding);

}  // namespace lsp
