// The navigation the server answers from the workspace index: symbols, definitions, references,
// the call hierarchy and hover.
#pragma once

#include "lsp/method_table.h"

namespace lsp {

bool documentSymbol(Session& session, const Json& params, Reply& reply, RpcError& error);
/// At most 200 definitions whose names match the query, as matchingDefinitions orders them.
bool workspaceSymbol(Session& session, const Json& params, Reply& reply, RpcError& error);
bool definition(Session& session, const Json& params, Reply& reply, RpcError& error);
/// Every call that reaches the definition named at the position, and the definition's name when
/// the context includes the declaration.
bool references(Session& session, const Json& params, Reply& reply, RpcError& error);
bool prepareCallHierarchy(Session& session, const Json& params, Reply& reply, RpcError& error);
bool incomingCalls(Session& session, const Json& params, Reply& reply, RpcError& error);
bool outgoingCalls(Session& session, const Json& params, Reply& reply, RpcError& error);
bool hover(Session& session, const Json& params, Reply& reply, RpcError& error);

}  // namespace lsp
