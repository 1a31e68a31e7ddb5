// Programs on POSIX: posix_spawnp with pipes as the child's standard streams, watched
// with poll until the time limit. The child stays in this process's group, so a terminal's
// interrupt reaches both; a signal sent to this process alone is passed on to the child by a
// handler that ends it first.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "platform/file.h"
#include "platform/program.h"
#include "platform/program_messages.h"
#include "platform/text.h"

// POSIX leaves this declaration to the program; passing it on gives the child the caller's
// environment.
extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

/// The child to end when this process is ended by a signal; 0 when none runs.
volatile sig_atomic_t gRunningChild = 0;

extern "C" void endChildThenSelf(int signalNumber) {
  if (gRunningChild > 0)
    kill(static_cast<pid_t>(gRunningChild), SIGKILL);
  signal(signalNumber, SIG_DFL);
  // Delivered as the handler returns, with the default action: this process ends as it would
  // have without the handler.
  raise(signalNumber);
}

/// The signals that end a process by default and that another process or a terminal sends.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

/// While it lives, the ending signals end the running child before this process.
class ChildGuard {
 public:
  ChildGuard() {
    struct sigaction handler = {};
    handler.sa_handler = endChildThenSelf;
    sigemptyset(&handler.sa_mask);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
      sigaction(kEndingSignals[i], &handler, &previous_[i]);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    // A child that stops reading early makes a write fail with EPIPE instead of ending us.
    sigaction(SIGPIPE, &ignore, &previousPipe_);
  }
  ~ChildGuard() {
    gRunningChild = 0;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
      sigaction(kEndingSignals[i], &previous_[i], nullptr);
    sigaction(SIGPIPE, &previousPipe_, nullptr);
  }
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;

 private:
  struct sigaction previous_[std::size(kEndingSignals)] = {};
  struct sigaction previousPipe_ = {};
};

bool makePipe(int ends[2]) {
  if (pipe(ends) != 0)
    return false;
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  fcntl(ends[1], F_SETFD, FD_CLOEXEC);
  return true;
}

int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

/// The child's pipes: its input still to write and what it has written to its output and error.
struct ChildStreams {
  int input = -1;
  int errors = -1;
  std::string_view pending;
  std::string errOutput;
  bool inputBroken = false;
};

constexpr size_t kKeptErrorBytes = 4096;

// Writes what the child reads and reads what it says until both pipes are done or the deadline
// passes; false when the deadline passed.
bool exchange(ChildStreams& streams, Clock::time_point deadline) {
  while (streams.input >= 0 || streams.errors >= 0) {
    pollfd watched[2];
    nfds_t count = 0;
    if (streams.input >= 0)
      watched[count++] = {streams.input, POLLOUT, 0};
    if (streams.errors >= 0)
      watched[count++] = {streams.errors, POLLIN, 0};
    const int ready = poll(watched, count, millisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready == 0)
      return false;
    for (nfds_t i = 0; i < count; ++i) {
      if (watched[i].revents == 0)
        continue;
      if (watched[i].fd == streams.input) {
        const ssize_t written = write(streams.input, streams.pending.data(),
                                      std::min<size_t>(streams.pending.size(), 65536));
        if (written > 0)
          streams.pending.remove_prefix(static_cast<size_t>(written));
        else if (errno != EAGAIN && errno != EINTR)
          streams.inputBroken = true;
        if (streams.pending.empty() || streams.inputBroken) {
          close(streams.input);
          streams.input = -1;
        }
      } else {
        char chunk[4096];
        const ssize_t got = read(streams.errors, chunk, sizeof chunk);
        if (got > 0 && streams.errOutput.size() < kKeptErrorBytes)
          streams.errOutput.append(chunk, static_cast<size_t>(got));
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
          close(streams.errors);
          streams.errors = -1;
        }
      }
    }
  }
  return true;
}

// Waits for the child's end until the deadline; false when it still runs then.
bool reap(pid_t child, Clock::time_point deadline, int& status) {
  for (;;) {
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child || (ended < 0 && errno != EINTR))
      return true;
    if (Clock::now() >= deadline)
      return false;
    const timespec pause = {0, 5'000'000};
    nanosleep(&pause, nullptr);
  }
}

ProgramOutcome outcomeOf(const std::string& name, int status, const ChildStreams& streams,
                         ErrorText& error) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    if (!streams.inputBroken)
      return ProgramOutcome::Succeeded;
    error.fail(u"%s did not read all of its input", utf8ToUtf16(name));
    return ProgramOutcome::Failed;
  }
  const std::string ending = WIFEXITED(status)
                                 ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                 : "was stopped by signal " + std::to_string(WTERMSIG(status));
  return programFailed(name, ending, streams.errOutput, error);
}

}  // namespace

ProgramOutcome runProgram(const std::vector<std::string>& argv, std::string_view input,
                          std::chrono::milliseconds timeLimit, ErrorText& error) {
  const Clock::time_point deadline = Clock::now() + timeLimit;
  int inputEnds[2], errorEnds[2];
  if (!makePipe(inputEnds)) {
    error.fail(u"%s", errorDescription(errno));
    return ProgramOutcome::NotStarted;
  }
  if (!makePipe(errorEnds)) {
    error.fail(u"%s", errorDescription(errno));
    close(inputEnds[0]);
    close(inputEnds[1]);
    return ProgramOutcome::NotStarted;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inputEnds[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errorEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errorEnds[1], STDERR_FILENO);
  std::vector<char*> arguments;
  for (const std::string& argument : argv)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  // The guard is in place before the child exists, so no signal falls between the two.
  ChildGuard guard;
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, argv[0].c_str(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(inputEnds[0]);
  close(errorEnds[1]);
  if (spawned != 0) {
    close(inputEnds[1]);
    close(errorEnds[0]);
    error.fail(u"%s: %s", utf8ToUtf16(argv[0]), errorDescription(spawned));
    return ProgramOutcome::NotStarted;
  }
  gRunningChild = child;
  fcntl(inputEnds[1], F_SETFL, O_NONBLOCK);
  ChildStreams streams{inputEnds[1], errorEnds[0], input};
  if (streams.pending.empty()) {
    close(streams.input);
    streams.input = -1;
  }
  int status = 0;
  const bool finished = exchange(streams, deadline) && reap(child, deadline, status);
  for (int descriptor : {streams.input, streams.errors}) {
    if (descriptor >= 0)
      close(descriptor);
  }
  if (!finished) {
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return programTimedOut(argv[0], timeLimit, error);
  }
  return outcomeOf(argv[0], status, streams, error);
}

}  // namespace platform
