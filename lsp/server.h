// The server's conversation over a pair of streams: messages read as they come, answered one
// after another by the method table, until the client says exit or the input ends.
#pragma once

#include <istream>
#include <ostream>

#include "lsp/session.h"

namespace lsp {

/// Serves the client on `in` and `out`, logging to `log`; the exit status: 0 when exit followed
/// shutdown, 1 when it came without, or the input ended first.
int serve(std::istream& in, std::ostream& out, std::ostream& log, const ServerSettings& settings);

/// Answers one message's text, as serve does; for tests and for serve itself.
void answerMessage(Session& session, const std::string& content);

}  // namespace lsp
