// The reader's guard around a whole read or write: running out of memory anywhere in it is a
// failure with the reader's message, never an exception that leaves the reader.
#pragma once

#include <new>

#include "platform/error_text.h"

namespace tarvik {

/// Runs `step`; a failed allocation in it puts the message into `error` and returns false.
template <class Step>
bool withinMemory(platform::ErrorText& error, Step step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    return error.fail(u"Ошибка выделения памяти");
  }
}

}  // namespace tarvik
