// The registry keys and type library registration of the add-in class.
#include "addin/com/registration.h"

#include <string>

#include "addin/com/addin_lib.h"

namespace brenn::addin::com {

namespace {

// Writes and removes the keys under HKEY_CLASSES_ROOT through which COM finds the add-in class,
// and registers the type library held in the module. registerServer goes from the two ProgID keys
// to the class key and then to the type library; it stops at the first failure and leaves in place
// what it had written by then. Both entry points build the class path with classKeyPath, so
// removal addresses the same key as registration.
constexpr wchar_t kClassDescription[] = L"BrennParser Class";
constexpr wchar_t kThreadingModel[] = L"both";

/// "CLSID\{...}", the class key below HKEY_CLASSES_ROOT.
std::wstring classKeyPath() {
  // A GUID in braces takes 38 characters and the terminator one more, so 40 is enough.
  wchar_t guid[40] = {};
  StringFromGUID2(CLSID_AddIn, guid, 40);
  return std::wstring(L"CLSID\\") + guid;
}

/// Creates (or opens) HKCR\`path` and sets its value `name` (null for the default value).
LSTATUS setValue(const std::wstring& path, const wchar_t* name, const wchar_t* data) {
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                   nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  // REG_SZ data is measured in bytes with the terminator: "both" gives (4 + 1) * 2 = 10.
  DWORD bytes = static_cast<DWORD>((wcslen(data) + 1) * sizeof(wchar_t));
  status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), bytes);
  RegCloseKey(key);
  return status;
}

/// Removes HKCR\`path` with everything below it; a key that is not there is no failure.
void deleteTree(const std::wstring& path) { RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str()); }

LSTATUS writeProgId(const wchar_t* progId, const std::wstring& classId) {
  LSTATUS status = setValue(progId, nullptr, kClassDescription);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  return setValue(std::wstring(progId) + L"\\CLSID", nullptr, classId.c_str());
}

LSTATUS writeClassKey(const std::wstring& classKey, const wchar_t* modulePath) {
  const struct {
    const wchar_t* subkey;
    const wchar_t* name;
    const wchar_t* data;
  } rows[] = {
      {L"", nullptr, kClassDescription},
      {L"\\ProgID", nullptr, kProgId},
      {L"\\VersionIndependentProgID", nullptr, kVersionIndependentProgId},
      {L"\\InprocServer32", nullptr, modulePath},
      {L"\\InprocServer32", L"ThreadingModel", kThreadingModel},
  };
  // An empty subkey addresses the class key itself. InprocServer32 has two rows, one for its
  // default value and one for a named value; the second opens the key the first created.
  for (const auto& row : rows) {
    LSTATUS status = setValue(classKey + row.subkey, row.name, row.data);
    if (status != ERROR_SUCCESS) {
      return status;
    }
  }
  return ERROR_SUCCESS;
}

HRESULT registerTypeLibrary(const wchar_t* modulePath) {
  ITypeLib* library = nullptr;
  HRESULT hr = LoadTypeLibEx(modulePath, REGKIND_REGISTER, &library);
  // The registration outlasts the library object, so the reference is dropped at once; the pointer
  // stays null when loading failed.
  if (library != nullptr) {
    library->Release();
  }
  return hr;
}

}  // namespace

HRESULT registerServer(const wchar_t* modulePath) {
  std::wstring classKey = classKeyPath();
  // Cuts the six characters of the prefix, because the ProgID's CLSID subkey holds the bare
  // "{...}".
  std::wstring classId = classKey.substr(wcslen(L"CLSID\\"));
  LSTATUS status = writeProgId(kProgId, classId);
  if (status == ERROR_SUCCESS) {
    status = writeProgId(kVersionIndependentProgId, classId);
  }
  if (status == ERROR_SUCCESS) {
    // Deleting comes first so that no subkey or value of an earlier registration survives beside
    // the new rows.
    deleteTree(classKey);
    status = writeClassKey(classKey, modulePath);
  }
  if (status != ERROR_SUCCESS) {
    return HRESULT_FROM_WIN32(status);
  }
  return registerTypeLibrary(modulePath);
}

void unregisterServer() {
  deleteTree(kProgId);
  deleteTree(kVersionIndependentProgId);
  deleteTree(classKeyPath());
}

}  // namespace brenn::addin::com
