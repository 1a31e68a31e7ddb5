// The lifecycle: initialize, initialized, shutdown and exit.
#pragma once

#include "lsp/method_table.h"

namespace lsp {

/// The capabilities, the position encoding agreed (utf-16 unless the client offers utf-8 first)
/// and the workspace folders (workspaceFolders, else rootUri, else rootPath).
bool initialize(Session& session, const Json& params, Reply& reply, RpcError& error);
/// Builds the index, reporting its progress where the client takes it.
void initialized(Session& session, const Json& params);
bool shutdown(Session& session, const Json& params, Reply& reply, RpcError& error);
void exitServer(Session& session, const Json& params);

}  // namespace lsp
