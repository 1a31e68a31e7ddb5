// The server: a thread reads the messages into a queue, taking cancellations out as they come,
// so that a request still waiting behind the indexing can be cancelled; the main thread answers.
#include "lsp/server.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "lsp/message_framing.h"
#include "lsp/method_table.h"

namespace lsp {
namespace {

/// The messages read and not yet answered, and the requests cancelled meanwhile.
class Inbox {
 public:
  void put(std::string content) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      messages_.push_back(std::move(content));
    }
    ready_.notify_one();
  }
  void close() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closed_ = true;
    }
    ready_.notify_one();
  }
  /// The next message; none when the input has ended and all were taken.
  std::optional<std::string> take() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return !messages_.empty() || closed_; });
    if (messages_.empty())
      return std::nullopt;
    std::string content = std::move(messages_.front());
    messages_.pop_front();
    return content;
  }
  void cancel(const Json& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_.insert(id.dump());
  }
  /// True, once, for a request whose cancellation came before its answer.
  bool takeCancelled(const Json& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_.erase(id.dump()) > 0;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::string> messages_;
  std::set<std::string> cancelled_;
  bool closed_ = false;
};

/// The cancellation a message asks for; false for any other message.
bool cancellationOf(const std::string& content, Json& id) {
  if (content.find("$/cancelRequest") == content.npos)
    return false;
  const Json message = Json::parse(content, nullptr, false);
  if (!message.is_object() || message.value("method", Json()) != "$/cancelRequest")
    return false;
  id = message.value("/params/id"_json_pointer, Json());
  return true;
}

void readMessages(std::istream& in, Session& session, Inbox& inbox) {
  std::string content;
  std::string error;
  for (;;) {
    const FrameStatus status = readFrame(in, content, error);
    if (status == FrameStatus::End)
      break;
    if (status == FrameStatus::BadHeader) {
      session.log(error);
      session.send(errorMessage(nullptr, {ErrorCode::InvalidRequest, error}));
      continue;
    }
    Json id;
    if (cancellationOf(content, id))
      inbox.cancel(id);
    else
      inbox.put(std::move(content));
  }
  inbox.close();
}

bool isValidId(const Json& id) { return id.is_string() || id.is_number_integer(); }

/// Sends the list a reply's pieces hold in the response, unjoined; returns the bytes sent.
size_t sendList(Session& session, const Json& id, const Reply& reply) {
  const std::string idText = messageText(id);
  std::vector<std::string_view> parts{R"({"jsonrpc":"2.0","id":)", idText, R"(,"result":[)"};
  const size_t head = parts.size();
  for (const std::string& piece : reply.pieces) {
    if (piece.empty())
      continue;
    if (parts.size() > head)
      parts.push_back(",");
    parts.push_back(piece);
  }
  parts.push_back("]}");
  session.sendParts(parts);
  size_t sent = 0;
  for (const std::string_view part : parts)
    sent += part.size();
  return sent;
}

/// The partial results of a list answer, where the request gave a partialResultToken: each
/// piece goes out as a $/progress as soon as it and those before it are made, from whichever
/// thread made it, so that the client has the first places while the rest are being written.
class PartialResults {
 public:
  PartialResults(Session& session, const Json& token, const Reply& reply)
      : session_(session),
        reply_(reply),
        head_(R"({"jsonrpc":"2.0","method":"$/progress","params":{"token":)" + messageText(token) +
              R"(,"value":[)") {}

  /// Takes piece `piece` as made; called once for each.
  void made(size_t piece) {
    std::lock_guard<std::mutex> lock(mutex_);
    made_.resize(reply_.pieces.size());
    made_[piece] = true;
    for (; next_ < made_.size() && made_[next_]; ++next_) {
      const std::string& text = reply_.pieces[next_];
      if (text.empty())
        continue;
      session_.sendParts({head_, text, "]}}"});
      sent_ += head_.size() + text.size() + 3;
    }
  }
  /// Sends the empty response that ends the partial results, once every piece is made; returns
  /// the bytes sent for the answer.
  size_t finish(const Json& id) {
    const std::string response = R"({"jsonrpc":"2.0","id":)" + messageText(id) + R"(,"result":[]})";
    session_.sendText(response);
    return sent_ + response.size();
  }

 private:
  Session& session_;
  const Reply& reply_;
  const std::string head_;
  std::mutex mutex_;
  std::vector<bool> made_;
  /// The first piece not yet sent.
  size_t next_ = 0;
  size_t sent_ = 0;
};

void answerRequest(Session& session, const Method* method, const Json& id, const Json& params) {
  const std::string name = method ? std::string(method->name) : std::string();
  if (!method || !method->request) {
    session.send(errorMessage(id, {ErrorCode::MethodNotFound, "no such request"}));
    return;
  }
  if (!session.initializeAnswered && !method->beforeInitialize) {
    session.send(errorMessage(id, {ErrorCode::ServerNotInitialized, "initialize comes first"}));
    return;
  }
  if ((session.initializeAnswered && name == "initialize") || session.shutdownAsked) {
    session.send(errorMessage(
        id, {ErrorCode::InvalidRequest,
             session.shutdownAsked ? "the server is shutting down" : "initialize was answered"}));
    return;
  }
  const auto started = std::chrono::steady_clock::now();
  Reply reply;
  reply.pieces = std::move(session.keptPieces);
  std::optional<PartialResults> partial;
  const Json token = params.is_object() ? params.value("partialResultToken", Json()) : Json();
  if (isValidId(token)) {
    partial.emplace(session, token, reply);
    reply.pieceMade = [&](size_t piece) { partial->made(piece); };
  }
  RpcError error;
  std::string text;
  const bool answered = method->request(session, params, reply, error);
  if (!answered)
    text = messageText(errorMessage(id, error));
  else if (!reply.listed)
    text = messageText(responseMessage(id, std::move(reply.result)));
  // The time to make the answer; writing it waits on the client's reading, but for the pieces
  // of partial results, which go out as they are made.
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
  size_t sent = text.size();
  if (answered && reply.listed)
    sent = partial ? partial->finish(id) : sendList(session, id, reply);
  else
    session.sendText(text);
  for (std::string& piece : reply.pieces)
    piece.clear();
  session.keptPieces = std::move(reply.pieces);
  if (session.settings.verbose) {
    session.log(name + ": " + std::to_string(sent) + " bytes in " + std::to_string(took.count()) +
                " ms");
  }
}

}  // namespace

void answerMessage(Session& session, const std::string& content) {
  const Json message = Json::parse(content, nullptr, false);
  if (message.is_discarded()) {
    session.send(errorMessage(nullptr, {ErrorCode::ParseError, "the content is not JSON"}));
    return;
  }
  if (!message.is_object() || !message.value("method", Json()).is_string()) {
    // A response to the server's own request (the progress token's) needs nothing.
    if (message.is_object() && message.contains("id") &&
        (message.contains("result") || message.contains("error")))
      return;
    session.send(errorMessage(message.is_object() ? message.value("id", Json()) : Json(),
                              {ErrorCode::InvalidRequest, "the message names no method"}));
    return;
  }
  const std::string name = message["method"].get<std::string>();
  const Method* method = findMethod(name);
  const Json params = message.value("params", Json::object());
  if (message.contains("id")) {
    const Json& id = message["id"];
    if (!isValidId(id)) {
      session.send(
          errorMessage(nullptr, {ErrorCode::InvalidRequest, "the id is no number or text"}));
      return;
    }
    try {
      answerRequest(session, method, id, params);
    } catch (const std::exception& failure) {
      session.log(name + ": " + failure.what());
      session.send(errorMessage(id, {ErrorCode::InternalError, failure.what()}));
    }
    return;
  }
  // Notifications get no answer: one the server lacks, or one before initialize, is dropped.
  if (method && method->notification && (session.initializeAnswered || method->beforeInitialize))
    method->notification(session, params);
}

int serve(std::istream& in, std::ostream& out, std::ostream& log, const ServerSettings& settings) {
  Session session(out, log, settings);
  Inbox inbox;
  std::thread reader(readMessages, std::ref(in), std::ref(session), std::ref(inbox));
  while (!session.exitAsked) {
    std::optional<std::string> content = inbox.take();
    if (!content)
      break;
    const Json message = Json::parse(*content, nullptr, false);
    const Json id = message.is_object() ? message.value("id", Json()) : Json();
    if (message.is_object() && message.contains("method") && isValidId(id) &&
        inbox.takeCancelled(id)) {
      session.send(errorMessage(id, {ErrorCode::RequestCancelled, "the request was cancelled"}));
      continue;
    }
    answerMessage(session, *content);
  }
  const int status = session.exitAsked && session.shutdownAsked ? 0 : 1;
  // The reader may still wait for input no client will send; the process ends under it.
  reader.detach();
  return status;
}

}  // namespace lsp
