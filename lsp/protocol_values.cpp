// Protocol values: lines and columns as the encoding agreed counts them, documents by file: URI.
#include "lsp/protocol_values.h"

#include "lsp/file_uri.h"

namespace lsp {

Json position(const TextPlace& place, PositionEncoding encoding) {
  return {{"line", place.line}, {"character", place.column(encoding)}};
}

Json range(const TextSpan& span, PositionEncoding encoding) {
  return {{"start", position(span.start, encoding)}, {"end", position(span.end, encoding)}};
}

std::string moduleUri(const brenn::configuration::WorkspaceIndex& index, int32_t module) {
  return fileUri(index.modules[module].file);
}

Json location(const brenn::configuration::WorkspaceIndex& index, int32_t module,
              const TextSpan& span, PositionEncoding encoding) {
  return {{"uri", moduleUri(index, module)}, {"range", range(span, encoding)}};
}

}  // namespace lsp
