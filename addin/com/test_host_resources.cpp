// What the library's file carries: the type library, the version, and a C runtime locale that
// the component leaves to its host.
#include <windows.h>

#include <algorithm>
#include <clocale>

#include "addin/com/test_host_support.h"

namespace brenn::addin::com::test {
namespace {

using Resources = HostTest;

/// "name|help string" of a type library entry.
std::wstring documentation(ITypeLib* library, INT index) {
  BSTR name = nullptr;
  BSTR help = nullptr;
  library->GetDocumentation(index, &name, &help, nullptr, nullptr);
  std::wstring text =
      std::wstring(name, SysStringLen(name)) + L"|" + std::wstring(help, SysStringLen(help));
  SysFreeString(name);
  SysFreeString(help);
  return text;
}

TEST_F(Resources, TypeLibraryDescribesTheClassAndItsInterfaces) {
  ITypeLib* library = nullptr;
  ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_AddInLib, 1, 0, LOCALE_NEUTRAL, &library));
  EXPECT_EQ(L"AddInLib|V7 AddIn 1.0 Type Library", documentation(library, -1));

  ITypeInfo* addIn = nullptr;
  ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(CLSID_AddIn, &addIn));
  UINT index = 0;
  ITypeLib* owner = nullptr;
  ASSERT_EQ(S_OK, addIn->GetContainingTypeLib(&owner, &index));
  EXPECT_EQ(L"AddIn|BrennParser Class", documentation(library, static_cast<INT>(index)));
  owner->Release();

  const IID* expected[] = {&IID_IInitDone, &IID_ILanguageExtender};
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(S_OK, addIn->GetTypeAttr(&attributes));
  EXPECT_EQ(TKIND_COCLASS, attributes->typekind);
  ASSERT_EQ(2, attributes->cImplTypes);
  addIn->ReleaseTypeAttr(attributes);
  for (UINT i = 0; i < 2; ++i) {
    HREFTYPE reference = 0;
    ITypeInfo* implemented = nullptr;
    ASSERT_EQ(S_OK, addIn->GetRefTypeOfImplType(i, &reference));
    ASSERT_EQ(S_OK, addIn->GetRefTypeInfo(reference, &implemented));
    ASSERT_EQ(S_OK, implemented->GetTypeAttr(&attributes));
    EXPECT_TRUE(IsEqualGUID(*expected[i], attributes->guid)) << i;
    implemented->ReleaseTypeAttr(attributes);
    implemented->Release();
  }
  addIn->Release();
  library->Release();
}

TEST_F(Resources, FileVersionIsTheComponentVersion) {
  std::wstring path = libraryPath();
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  ASSERT_NE(0u, size);
  std::vector<BYTE> data(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(MAKELONG(0, 1), static_cast<LONG>(fixed->dwFileVersionMS));
  EXPECT_EQ(MAKELONG(7, 0), static_cast<LONG>(fixed->dwFileVersionLS));
}

/// The DLLs the library imports, upper-cased, in the order of its import table.
std::vector<std::string> importedLibraries() {
  HMODULE module = LoadLibraryExW(libraryPath().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  std::vector<std::string> names;
  if (module == nullptr) {
    return names;
  }
  auto* base = reinterpret_cast<const BYTE*>(module);
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
  for (; directory.VirtualAddress != 0 && entry->Name != 0; ++entry) {
    std::string name = reinterpret_cast<const char*>(base + entry->Name);
    CharUpperBuffA(name.data(), static_cast<DWORD>(name.size()));
    names.push_back(name);
  }
  FreeLibrary(module);
  return names;
}

// A host machine has only the system's DLLs: a runtime or zlib DLL that Wine quietly supplies
// would be missing there.
TEST_F(Resources, ImportsOnlySystemLibraries) {
  const std::vector<std::string> system = {"ADVAPI32.DLL", "GDI32.DLL", "KERNEL32.DLL",
                                           "MSVCRT.DLL",   "OLE32.DLL", "OLEAUT32.DLL",
                                           "USER32.DLL"};
  std::vector<std::string> imported = importedLibraries();
  ASSERT_FALSE(imported.empty());
  for (const std::string& name : imported) {
    EXPECT_NE(system.end(), std::find(system.begin(), system.end(), name)) << name;
  }
}

// The library shares the C runtime with its host; a component that set its own locale would
// change how the host formats and compares text. Cyrillic crosses the boundary both ways here:
// in the file name, out in the definition's name.
TEST_F(Resources, LeavesTheHostsLocaleAlone) {
  const std::string before = setlocale(LC_ALL, nullptr);
  std::wstring module = pathBeside(L"модуль ёлки.txt");
  writeFile(module, "Процедура Ёлка() КонецПроцедуры\r\n");
  HostConnection connection(true);
  IInitDone* object = create<IInitDone>(IID_IInitDone);
  ASSERT_NE(nullptr, object);
  ASSERT_EQ(S_OK, object->Init(&connection));
  ILanguageExtender* extender = nullptr;
  ASSERT_EQ(S_OK, object->QueryInterface(IID_ILanguageExtender, (void**)&extender));
  EXPECT_EQ(L"VT_BOOL:1", callFunc(extender, L"ParseFile",
                                   {Param::text(module), Param::i2(7), Param::flag(true)}));
  EXPECT_EQ(L"VT_BOOL:1", callFunc(extender, L"GetFunctionInfo", {Param::i4(0)}));
  EXPECT_EQ(L"VT_BSTR:Ёлка", callFunc(extender, L"FunctionName"));
  EXPECT_EQ(before, setlocale(LC_ALL, nullptr));
  extender->Release();
  object->Done();
  object->Release();
}

}  // namespace
}  // namespace brenn::addin::com::test
