// The wall at every entry point of the library: no C++ exception may reach the host.
#pragma once

#include <windows.h>

#include <new>

namespace brenn::addin::com {

/// Runs `body` and turns any exception it lets out into an HRESULT. Callers write their out
/// parameters before calling it, so a caught exception still leaves them defined.
template <class Body>
HRESULT guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace brenn::addin::com
