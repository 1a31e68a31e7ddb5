// Immutable texts held once by all their copies, for the names a whole workspace keeps: a name
// called many times in a module takes one block, and each of its copies the room of a pointer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "platform/text.h"

namespace platform {

class SharedText {
 public:
  SharedText() = default;
  /// A text of its own, a copy of `text`; empty needs no block.
  SharedText(TextView text);
  SharedText(const Text& text) : SharedText(TextView(text)) {}
  SharedText(const char16_t* text) : SharedText(TextView(text)) {}
  SharedText(const SharedText& other) noexcept : block_(other.block_) { hold(); }
  SharedText(SharedText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  SharedText& operator=(SharedText other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~SharedText() { release(); }

  TextView view() const { return block_ ? TextView(block_->units(), block_->length) : TextView(); }
  operator TextView() const { return view(); }
  Text text() const { return Text(view()); }
  bool empty() const { return !block_; }
  size_t size() const { return block_ ? block_->length : 0; }
  size_t find(char16_t unit, size_t from = 0) const { return view().find(unit, from); }
  size_t rfind(char16_t unit) const { return view().rfind(unit); }
  /// True when both are the same block: copies of one text.
  bool sharesWith(const SharedText& other) const { return block_ == other.block_; }

  friend bool operator==(const SharedText& a, TextView b) { return a.view() == b; }
  friend bool operator!=(const SharedText& a, TextView b) { return a.view() != b; }

 private:
  /// The count of copies and the length, the units right after them.
  struct Block {
    std::atomic<uint32_t> copies;
    uint32_t length;
    char16_t* units() { return reinterpret_cast<char16_t*>(this + 1); }
  };

  void hold() {
    if (block_)
      block_->copies.fetch_add(1, std::memory_order_relaxed);
  }
  void release();

  Block* block_ = nullptr;
};

/// The texts of one module, each kept once as they are met: the same name gives the same block.
class SharedTexts {
 public:
  SharedText shared(TextView text);

 private:
  /// Keys are views into the values' blocks, which the values keep.
  std::unordered_map<TextView, SharedText> texts_;
};

}  // namespace platform
