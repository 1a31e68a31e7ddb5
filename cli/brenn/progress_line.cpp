// A ticker thread redraws the line ten times a second; writes of the run and redraws take turns
// under one lock, so a diagnostic never lands in the middle of the line.
#include "cli/brenn/progress_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace brenn::cli {
namespace {

constexpr auto kFirstShown = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
// The line is redrawn from its start and cleared by spaces, which every terminal and console
// understands; no escape sequences.
constexpr char kToLineStart[] = "\r";

}  // namespace

ProgressLine::ProgressLine(std::ostream& terminal, size_t totalFiles)
    : terminal_(*terminal.rdbuf()), totalFiles_(totalFiles), ticker_([this] { tick(); }) {}

ProgressLine::~ProgressLine() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  ticker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  clear();
  terminal_.pubsync();
}

void ProgressLine::tick() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_.wait_for(lock, kRedrawEvery, [this] { return stopping_; })) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    if (elapsed < kFirstShown)
      continue;
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.1f", bytes_ / 1e6 / elapsed.count());
    std::string status = "brenn: " + std::to_string(files_) + "/" + std::to_string(totalFiles_) +
                         " files, " + speed + " MB/s";
    // A shorter line must cover the end of the longer one before it.
    const size_t length = status.size();
    status.resize(std::max(length, shownLength_), ' ');
    status.insert(0, kToLineStart);
    terminal_.sputn(status.data(), static_cast<std::streamsize>(status.size()));
    terminal_.pubsync();
    shownLength_ = length;
  }
}

void ProgressLine::clear() {
  if (shownLength_ == 0)
    return;
  const std::string erase = kToLineStart + std::string(shownLength_, ' ') + kToLineStart;
  terminal_.sputn(erase.data(), static_cast<std::streamsize>(erase.size()));
  shownLength_ = 0;
}

int ProgressLine::ClearingBuffer::overflow(int c) {
  if (c == traits_type::eof())
    return traits_type::not_eof(c);
  std::lock_guard<std::mutex> lock(line_.mutex_);
  line_.clear();
  return line_.terminal_.sputc(traits_type::to_char_type(c));
}

std::streamsize ProgressLine::ClearingBuffer::xsputn(const char* s, std::streamsize n) {
  std::lock_guard<std::mutex> lock(line_.mutex_);
  line_.clear();
  return line_.terminal_.sputn(s, n);
}

int ProgressLine::ClearingBuffer::sync() {
  std::lock_guard<std::mutex> lock(line_.mutex_);
  return line_.terminal_.pubsync();
}

}  // namespace brenn::cli
