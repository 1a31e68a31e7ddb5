// Runs a program and writes its wall-clock time in microseconds, from just before it is started
// to the end of the wait for it, into a file, and with --peak its peak resident memory in KiB
// into another:
//   wall_clock [--peak=PEAK_FILE] TIME_FILE PROGRAM [ARG...]
// A shell that times a command itself counts the building of the command's arguments too: for
// the 3 000 file names bench/run gives brenn, bash took about 6 ms to start a program that does
// nothing with them, against 2 ms for the same program started from another process. That would
// be counted in brenn's serial and parallel times alike and tilt their ratio.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

long long microseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  const char* peakName = nullptr;
  if (argc > 1 && std::strncmp(argv[1], "--peak=", 7) == 0) {
    peakName = argv[1] + 7;
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: wall_clock [--peak=PEAK_FILE] TIME_FILE PROGRAM [ARG...]\n");
    return 2;
  }
  FILE* const timeFile = std::fopen(argv[1], "w");
  if (!timeFile) {
    std::fprintf(stderr, "wall_clock: %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  const long long start = microseconds();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[2], nullptr, nullptr, argv + 2, environ);
  if (spawned != 0) {
    std::fprintf(stderr, "wall_clock: %s: %s\n", argv[2], std::strerror(spawned));
    return 2;
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  const long long took = microseconds() - start;
  std::fprintf(timeFile, "%lld\n", took);
  if (std::fclose(timeFile) != 0)
    return 2;
  if (peakName) {
    FILE* const peakFile = std::fopen(peakName, "w");
    if (!peakFile || std::fprintf(peakFile, "%ld\n", usage.ru_maxrss) < 0 ||
        std::fclose(peakFile) != 0)
      return 2;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
