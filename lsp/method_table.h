// The methods the server answers, one row each, as the add-in's members are: the name, whether
// it is a request, whether it may come before initialize, and its handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/json_rpc.h"

namespace lsp {

class Session;

/// A request's result: the library's value, or a list whose elements the handler wrote as JSON
/// text itself.
struct Reply {
  Json result;
  /// The result is the list of the pieces' elements in place of `result`.
  bool listed = false;
  /// Each the JSON text of consecutive elements, comma-separated; a client that gave a
  /// partialResultToken gets them one $/progress each.
  std::vector<std::string> pieces;
  /// Where set, told of each piece once it is complete, on the thread that made it.
  std::function<void(size_t piece)> pieceMade;
};

/// Answers a request with its result, or false with the error to send instead.
using RequestHandler = bool (*)(Session& session, const Json& params, Reply& reply,
                                RpcError& error);
/// Takes a notification, which gets no answer.
using NotificationHandler = void (*)(Session& session, const Json& params);

struct Method {
  std::string_view name;
  /// Exactly one of the two is set.
  RequestHandler request;
  NotificationHandler notification;
  /// The lifecycle's own messages; everything else waits for initialize.
  bool beforeInitialize;
};

/// The row of `name`; null for a method the server does not have.
const Method* findMethod(std::string_view name);

}  // namespace lsp
