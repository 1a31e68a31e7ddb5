// The JSON-RPC 2.0 messages the protocol exchanges: requests, responses, notifications, and the
// error codes of both.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace lsp {

using Json = nlohmann::json;

/// Keep in sync with the codes of JSON-RPC and of the protocol's own range.
enum class ErrorCode {
  ParseError = -32700,
  InvalidRequest = -32600,
  MethodNotFound = -32601,
  InvalidParams = -32602,
  InternalError = -32603,
  ServerNotInitialized = -32002,
  RequestCancelled = -32800,
};

/// The error a handler answers with instead of a result.
struct RpcError {
  ErrorCode code = ErrorCode::InternalError;
  std::string message;
};

Json responseMessage(const Json& id, Json result);
Json errorMessage(const Json& id, const RpcError& error);
Json notificationMessage(const char* method, Json params);
Json requestMessage(const Json& id, const char* method, Json params);

/// The text of a message as it goes out: invalid UTF-8 in a module's text is replaced, not
/// thrown over.
std::string messageText(const Json& message);

}  // namespace lsp
