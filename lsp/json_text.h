// JSON text written straight, for the answers that list thousands of places (a hub's callers):
// building the library's objects for each would cost more than the answer's use of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lsp/text_positions.h"
#include "platform/text.h"

namespace lsp {

/// Appends `text` (UTF-8) as a JSON string, quoted and escaped.
void appendJsonString(std::string& out, std::string_view text);
/// Appends `text` encoded as UTF-8, as appendJsonString would write it, without the quotes: a
/// string written in several parts.
void appendEscaped(std::string& out, std::string_view text);
void appendEscaped(std::string& out, platform::TextView text);
void appendNumber(std::string& out, int32_t number);
/// Appends a protocol Range of `span`.
void appendRange(std::string& out, const TextSpan& span, PositionEncoding encoding);
/// Appends a protocol Location: `uri`, as fileUri writes it, needs no escaping.
void appendLocation(std::string& out, std::string_view uri, const TextSpan& span,
                    PositionEncoding encoding);

}  // namespace lsp
