// The portable part of the replacing file: the temporary name and the order of the steps.
#include "platform/replacing_file.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>

namespace platform {
namespace {

constexpr int kNameAttempts = 16;

// A name of its own in the folder, short so that it fits wherever the final name fits: a random
// number of the process's, so that two processes meet seldom, and a count that each call takes
// one of, spread over the bits by an odd factor, so that two threads never meet. Exclusive
// creation settles what remains.
Text temporaryName() {
  static const uint64_t processPart = [] {
    std::random_device random;
    return static_cast<uint64_t>(random()) << 32 ^ random();
  }();
  static std::atomic<uint64_t> taken{0};
  const uint64_t number = processPart ^ (taken++ * 0x9E3779B97F4A7C15ull);
  char name[32];
  std::snprintf(name, sizeof name, ".write-%016llx.tmp", static_cast<unsigned long long>(number));
  return widen(name);
}

}  // namespace

bool ReplacingFile::open(TextView path, Flush flush) {
  discard();
  path_ = path;
  flush_ = flush;
  const TextView folder = path.substr(0, folderPrefixLength(path));
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporaryPath_ = Text(folder) + temporaryName();
    file_ = createNewFile(temporaryPath_);
    if (file_ || errno != EEXIST)
      break;
  }
  error_ = 0;
  if (!file_)
    temporaryPath_.clear();
  return file_ != nullptr;
}

void ReplacingFile::write(std::string_view bytes) {
  if (file_ && error_ == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    error_ = errno != 0 ? errno : EIO;
}

// The first failure decides the error number: a short write, the flush, the close or the move.
// Once the file has moved it stands whole at its name, so a folder that cannot be flushed after
// it (an error of the disk) fails nothing.
bool ReplacingFile::commit() {
  if (!file_) {
    errno = EBADF;
    return false;
  }
  errno = 0;
  if (error_ == 0 && std::fflush(file_) != 0)
    error_ = errno != 0 ? errno : EIO;
  if (error_ == 0 && flush_ == Flush::ToDisk && !flushToDisk(file_))
    error_ = errno != 0 ? errno : EIO;
  if (std::fclose(file_) != 0 && error_ == 0)
    error_ = errno != 0 ? errno : EIO;
  file_ = nullptr;
  if (error_ == 0 && !replaceFile(temporaryPath_, path_))
    error_ = errno != 0 ? errno : EIO;
  if (error_ == 0) {
    temporaryPath_.clear();
    if (flush_ == Flush::ToDisk)
      flushFolderToDisk(TextView(path_).substr(0, folderPrefixLength(path_)));
    return true;
  }
  const int error = error_;
  discard();
  errno = error;
  return false;
}

void ReplacingFile::discard() {
  if (file_)
    std::fclose(file_);
  file_ = nullptr;
  if (!temporaryPath_.empty())
    removeFile(temporaryPath_);
  temporaryPath_.clear();
}

}  // namespace platform
