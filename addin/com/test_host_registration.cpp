// Registration as a host's installer does it: regsvr32 and the exports, read back from the
// registry.
#include <windows.h>

#include "addin/com/test_host_support.h"

namespace brenn::addin::com::test {
namespace {

// One expected string in the registry. The path is relative to HKEY_CLASSES_ROOT, and a null name
// means the key's default value.
struct KeyValue {
  std::wstring path;
  const wchar_t* name;
  std::wstring expected;
};

std::vector<KeyValue> registeredKeys() {
  std::wstring classKey = L"CLSID\\" + classIdText();
  return {
      {L"AddIn.BrennParser.1", nullptr, L"BrennParser Class"},
      {L"AddIn.BrennParser.1\\CLSID", nullptr, classIdText()},
      {L"AddIn.BrennParser", nullptr, L"BrennParser Class"},
      {L"AddIn.BrennParser\\CLSID", nullptr, classIdText()},
      {classKey, nullptr, L"BrennParser Class"},
      {classKey + L"\\ProgID", nullptr, L"AddIn.BrennParser.1"},
      {classKey + L"\\VersionIndependentProgID", nullptr, L"AddIn.BrennParser"},
      {classKey + L"\\InprocServer32", nullptr, libraryPath()},
      {classKey + L"\\InprocServer32", L"ThreadingModel", L"both"},
  };
}

// Reads every entry back and names the failing key in the message.
void expectRegistered() {
  for (const KeyValue& key : registeredKeys()) {
    EXPECT_EQ(key.expected, registryValue(key.path, key.name))
        << key.path << " " << (key.name != nullptr ? key.name : L"(default)");
  }
}

/// Where the type library's registration says the library lives, or "<missing>".
std::wstring typeLibraryPath() {
  BSTR path = nullptr;
  if (FAILED(QueryPathOfRegTypeLib(LIBID_AddInLib, 1, 0, LOCALE_NEUTRAL, &path))) {
    return L"<missing>";
  }
  std::wstring text(path, SysStringLen(path));
  SysFreeString(path);
  // The registration may keep the path in its long form.
  const std::wstring longPrefix = L"\\\\?\\";
  // Drops the four-character prefix, so "\\?\C:\a.dll" compares equal to "C:\a.dll".
  return text.compare(0, longPrefix.size(), longPrefix) == 0 ? text.substr(longPrefix.size())
                                                             : text;
}

void expectUnregistered() {
  EXPECT_FALSE(registryKeyExists(L"AddIn.BrennParser.1"));
  EXPECT_FALSE(registryKeyExists(L"AddIn.BrennParser"));
  EXPECT_FALSE(registryKeyExists(L"CLSID\\" + classIdText()));
  // The parent key holds every class on the machine and must survive the removal of one of them.
  EXPECT_TRUE(registryKeyExists(L"CLSID"));
  // Unregistering the server leaves the type library registered, and the tests pin that down.
  EXPECT_EQ(libraryPath(), typeLibraryPath());
}

using Registration = HostTest;

std::wstring regsvr32(const wchar_t* options) {
  // The quotes keep a library path with spaces in one argument.
  return L"regsvr32.exe " + std::wstring(options) + L" \"" + libraryPath() + L"\"";
}

TEST_F(Registration, Regsvr32WritesEveryKeyAndTheTypeLibrary) {
  // SetUp has already registered the library. Removing that first proves that the keys found below
  // come from regsvr32.
  ASSERT_EQ(S_OK, Library().unregisterServer());
  ASSERT_EQ(0, runProcess(regsvr32(L"/s")));
  expectRegistered();
  EXPECT_EQ(libraryPath(), typeLibraryPath());

  ASSERT_EQ(0, runProcess(regsvr32(L"/u /s")));
  expectUnregistered();
  // Leaves the library registered again after the test.
  ASSERT_EQ(0, runProcess(regsvr32(L"/s")));
}

TEST_F(Registration, ExportsRegisterAndUnregister) {
  Library library;
  ASSERT_EQ(S_OK, library.registerServer());
  expectRegistered();

  ASSERT_EQ(S_OK, library.unregisterServer());
  expectUnregistered();
  EXPECT_EQ(S_OK, library.unregisterServer()) << "unregistering twice";
  ASSERT_EQ(S_OK, library.registerServer());
}

// Plants a subkey that registration does not write. Its disappearance shows that the old class key
// is removed as a whole and not merely overwritten.
TEST_F(Registration, RecreatesTheClassKeyFromScratch) {
  std::wstring stale = L"CLSID\\" + classIdText() + L"\\LocalServer32";
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, stale.c_str(), 0, nullptr, 0,
                                           KEY_WRITE, nullptr, &key, nullptr));
  RegCloseKey(key);
  ASSERT_EQ(S_OK, Library().registerServer());
  EXPECT_FALSE(registryKeyExists(stale));
  expectRegistered();
}

}  // namespace
}  // namespace brenn::addin::com::test
