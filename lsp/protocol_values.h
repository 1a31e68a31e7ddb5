// The protocol's Position, Range and Location values of the index's places.
#pragma once

#include <string>

#include "configuration/answers/workspace_index.h"
#include "lsp/json_rpc.h"
#include "lsp/text_positions.h"

namespace lsp {

Json position(const TextPlace& place, PositionEncoding encoding);
Json range(const TextSpan& span, PositionEncoding encoding);
std::string moduleUri(const brenn::configuration::WorkspaceIndex& index, int32_t module);
Json location(const brenn::configuration::WorkspaceIndex& index, int32_t module,
              const TextSpan& span, PositionEncoding encoding);

}  // namespace lsp
