// Test support on POSIX systems: runs a built program in a child process with its standard
// streams sent where a test needs them, and collects its exit status and standard error.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace platform {

struct ProgramRun {
  int status = -1;
  std::string err;
};

/// Runs `program` with `arguments` (bytes, as the system passes them), its standard input read
/// from `inputPath` and its standard output written to `outputPath`; a null path leaves that
/// stream closed. The exit status is -1 when the program did not exit by itself.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const char* outputPath, const char* inputPath = "/dev/null") {
  int errPipe[2];
  if (pipe(errPipe) != 0)
    return {};
  const pid_t child = fork();
  if (child == 0) {
    close(errPipe[0]);
    dup2(errPipe[1], STDERR_FILENO);
    const struct {
      const char* path;
      int flags;
      int target;
    } streams[] = {{inputPath, O_RDONLY, STDIN_FILENO},
                   {outputPath, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO}};
    for (const auto& stream : streams) {
      const int opened = stream.path ? open(stream.path, stream.flags, 0644) : -1;
      if (stream.path && (opened < 0 || dup2(opened, stream.target) < 0))
        _exit(126);
      if (opened != stream.target)
        close(opened >= 0 ? opened : stream.target);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(errPipe[1]);
  ProgramRun run;
  char chunk[4096];
  for (ssize_t got; (got = read(errPipe[0], chunk, sizeof chunk)) > 0;)
    run.err.append(chunk, static_cast<size_t>(got));
  close(errPipe[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  return run;
}

}  // namespace platform
