// A JSON writer for long reports: keys and values go straight into one buffer, which is handed
// to a stream piece by piece, and texts are escaped and encoded eight units at a time.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

#include "platform/text.h"

namespace platform {

/// Writes JSON straight into one buffer, the separating commas included, and hands the buffer to
/// the stream once it would grow past kFlushBytes, so the memory it takes does not grow with the
/// length of what it writes. Every write first makes room for the most bytes it can take, so the
/// writing itself needs no checks. The caller writes a well-formed whole: a key before each value
/// of an object, every object and array closed.
class JsonWriter {
 public:
  /// `expectedBytes` sizes the buffer up to kFlushBytes; it grows as the output needs.
  JsonWriter(std::ostream& out, size_t expectedBytes)
      : out_(out),
        capacity_(std::clamp(expectedBytes, kLeastBytes, kFlushBytes)),
        buffer_(new char[capacity_]),
        cursor_(buffer_.get()),
        limit_(cursor_ + capacity_) {}

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }

  /// `name` is a key of the caller's own, written as it stands: it needs no escaping.
  template <size_t N>
  JsonWriter& key(const char (&name)[N]) {
    reserve(N + 3);
    char* out = separated();
    *out++ = '"';
    std::memcpy(out, name, N - 1);
    out += N - 1;
    out[0] = '"';
    out[1] = ':';
    cursor_ = out + 2;
    comma_ = false;
    return *this;
  }
  void value(std::string_view utf8) { string(utf8); }
  void value(TextView text) {
    // Many texts are empty, in a report of a module the defaults of parameters above all.
    if (text.empty()) {
      reserve(3);
      char* const out = separated();
      std::memcpy(out, "\"\"", 2);
      cursor_ = out + 2;
      comma_ = true;
      return;
    }
    string(text);
  }
  /// A digest's text, which is written as any other text is; but the 36 plain ASCII units that
  /// a computed digest always has are told and written as five groups of lanes.
  void digest(TextView text);
  void value(bool flag) {
    reserve(6);
    char* const out = separated();
    // Five bytes either way, a copy of fixed size: after "true" its terminating zero, which the
    // next write covers.
    std::memcpy(out, flag ? "true" : "false", 5);
    cursor_ = out + (flag ? 4 : 5);
    comma_ = true;
  }
  void value(int32_t number) {
    reserve(12);
    char* out = separated();
    // Most numbers of a module's report, lexems and lines, have one to four digits.
    const auto digits = static_cast<uint32_t>(number);
    if (digits < 10) {
      *out++ = static_cast<char>('0' + digits);
    } else if (digits < 100) {
      out = writePair(out, digits);
    } else if (digits < 1000) {
      *out++ = static_cast<char>('0' + digits / 100);
      out = writePair(out, digits % 100);
    } else if (digits < 10000) {
      out = writePair(writePair(out, digits / 100), digits % 100);
    } else {
      out = std::to_chars(out, limit_, number).ptr;
    }
    cursor_ = out;
    comma_ = true;
  }
  void null() {
    reserve(5);
    char* const out = separated();
    std::memcpy(out, "null", 4);
    cursor_ = out + 4;
    comma_ = true;
  }

  /// Ends the line and hands over what is left.
  void finish() {
    reserve(1);
    *cursor_++ = '\n';
    flush();
  }

 private:
  static constexpr size_t kLeastBytes = 4 << 10;
  static constexpr size_t kFlushBytes = 64 << 10;

  // "00" to "99".
  static constexpr std::array<std::array<char, 2>, 100> kDecimalPairs = [] {
    std::array<std::array<char, 2>, 100> pairs{};
    for (size_t i = 0; i < pairs.size(); ++i)
      pairs[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
    return pairs;
  }();

  // Writes two decimal digits, 00 to 99, and returns the position after them.
  static char* writePair(char* out, uint32_t pair) {
    std::memcpy(out, kDecimalPairs[pair].data(), 2);
    return out + 2;
  }
  void open(char bracket) {
    reserve(2);
    char* const out = separated();
    *out = bracket;
    cursor_ = out + 1;
    comma_ = false;
  }
  void close(char bracket) {
    reserve(1);
    char* const out = cursor_;
    *out = bracket;
    cursor_ = out + 1;
    comma_ = true;
  }
  // Where the next key or value goes: after the comma that is due there, which is stored either
  // way and kept only where one is due, sparing a branch. The writers go on from it through a
  // copy of the cursor: as a store through a char pointer may change any member for all the
  // compiler knows, writing through the member itself had it read the cursor again after each.
  char* separated() const {
    const bool comma = comma_;
    char* const out = cursor_;
    *out = ',';
    return out + comma;
  }
  void reserve(size_t bytes) {
    if (static_cast<size_t>(limit_ - cursor_) < bytes)
      makeRoom(bytes);
  }
  // A quoted text, UTF-8 or UTF-16.
  template <class Char>
  void string(std::basic_string_view<Char> text);
  template <class Char>
  void longString(std::basic_string_view<Char> text);
  void makeRoom(size_t bytes);
  void flush() {
    out_.write(buffer_.get(), cursor_ - buffer_.get());
    cursor_ = buffer_.get();
  }

  std::ostream& out_;
  size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  char* cursor_;
  char* limit_;
  // Whether the next value or key follows another one in its object or array.
  bool comma_ = false;
};

}  // namespace platform
