// Programs on POSIX: posix_spawnp with a pipe as the child's standard input.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file.h"
#include "platform/program.h"
#include "platform/text.h"

// POSIX leaves this declaration to the program; passing it on gives the child the caller's
// environment.
extern char** environ;

namespace platform {
namespace {

// Writes all of `input`; a child that stops reading early makes this fail with EPIPE instead
// of ending the caller, since SIGPIPE is ignored while the child runs.
bool writeAll(int descriptor, std::string_view input) {
  // A pipe may accept only part of the bytes, so each round drops what was written and offers the
  // rest.
  while (!input.empty()) {
    const ssize_t written = write(descriptor, input.data(), input.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    input.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool waitFor(pid_t child, const std::string& name, ErrorText& error) {
  int status = 0;
  // A wait interrupted by a signal is repeated, as giving up would leave the child unreaped.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      return error.fail(u"%s: %s", utf8ToUtf16(name), errorDescription(errno));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
    return true;
  if (WIFEXITED(status))
    return error.fail(u"%s exited with status %d", utf8ToUtf16(name), WEXITSTATUS(status));
  return error.fail(u"%s was stopped by signal %d", utf8ToUtf16(name), WTERMSIG(status));
}

}  // namespace

// `argv` must hold at least the program name, since argv[0] is read unconditionally.
bool runProgram(const std::vector<std::string>& argv, std::string_view input, ErrorText& error) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return error.fail(u"%s", errorDescription(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  // A write end left open in the child would keep it from ever seeing the end of its own input.
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<char*> arguments;
  // The pointers borrow the strings of `argv`; the list must end with a null.
  for (const std::string& argument : argv)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t child = 0;
  // The error number is the return value here, not errno.
  const int spawned =
      posix_spawnp(&child, argv[0].c_str(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the caller's read end gone, writing to a child that has exited fails instead of blocking
  // on a full pipe.
  close(pipeEnds[0]);
  if (spawned != 0) {
    close(pipeEnds[1]);
    return error.fail(u"%s: %s", utf8ToUtf16(argv[0]), errorDescription(spawned));
  }
  // An ignored signal stays ignored across exec; set after the spawn, this does not reach the
  // child.
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  const bool written = writeAll(pipeEnds[1], input);
  // Must come before the wait: a child that reads to the end of its input would otherwise never
  // finish.
  close(pipeEnds[1]);
  sigaction(SIGPIPE, &previous, nullptr);
  const bool finished = waitFor(child, argv[0], error);
  // The child's own failure takes precedence; unread input is reported only after exit status 0.
  if (finished && !written)
    return error.fail(u"%s did not read all of its input", utf8ToUtf16(argv[0]));
  return finished;
}

}  // namespace platform
