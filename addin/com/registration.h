// The registry keys and type library registration of the add-in class.
#pragma once

#include <windows.h>

namespace brenn::addin::com {

/// The ProgIDs under which the host creates the object.
inline constexpr wchar_t kProgId[] = L"AddIn.BrennParser.1";
inline constexpr wchar_t kVersionIndependentProgId[] = L"AddIn.BrennParser";

/// Writes both ProgID keys, recreates the class key from scratch and registers the type
/// library embedded in `modulePath`; returns the first failure.
HRESULT registerServer(const wchar_t* modulePath);

/// Removes both ProgID keys and the class key with its subkeys. The CLSID key and the type
/// library registration stay: other components share them.
void unregisterServer();

}  // namespace brenn::addin::com
