// An editor's changes to a document's text, by the protocol's ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lsp/text_positions.h"

namespace lsp {

/// The byte offset in the UTF-8 `text` of the protocol position (line, character): lines end at
/// "\n", "\r\n" or a lone "\r", characters counted in the encoding's units; a position past a
/// line's end is its end, past the last line the text's end.
size_t offsetOfPosition(std::string_view text, int32_t line, int32_t character,
                        PositionEncoding encoding);

/// Replaces the range from (startLine, startCharacter) to (endLine, endCharacter) of `text` with
/// `replacement`, as textDocument/didChange describes an incremental change.
void replaceRange(std::string& text, int32_t startLine, int32_t startCharacter, int32_t endLine,
                  int32_t endCharacter, std::string_view replacement, PositionEncoding encoding);

}  // namespace lsp
