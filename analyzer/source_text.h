// A stretch of a module's text shared by the records that quote it, so that arguments of
// nested calls, each of which quotes all the calls inside it, do not copy each other.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/text.h"

namespace brenn {

class SourceText {
 public:
  SourceText() = default;
  /// A stretch of `source`, which the record keeps alive with every other one sharing it.
  SourceText(std::shared_ptr<const platform::Text> source, size_t begin, size_t length)
      : source_(std::move(source)), begin_(begin), length_(length) {}
  /// A text of its own, for records made outside the call finder.
  template <class T, std::enable_if_t<std::is_convertible_v<const T&, platform::TextView>, int> = 0>
  SourceText(const T& text)
      : SourceText(std::make_shared<const platform::Text>(platform::TextView(text)), 0,
                   platform::TextView(text).size()) {}

  platform::TextView view() const {
    return source_ ? platform::TextView(*source_).substr(begin_, length_) : platform::TextView();
  }
  operator platform::TextView() const { return view(); }
  bool empty() const { return length_ == 0; }

  friend bool operator==(const SourceText& a, platform::TextView b) { return a.view() == b; }

 private:
  std::shared_ptr<const platform::Text> source_;
  size_t begin_ = 0;
  size_t length_ = 0;
};

}  // namespace brenn
