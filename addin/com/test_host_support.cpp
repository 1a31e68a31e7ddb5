// What the test host needs to act as the host platform.
#include "addin/com/test_host_support.h"

#include <cstdio>

namespace brenn::addin::com::test {

namespace {

std::wstring hostFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  // Keeps the final backslash, so a file name can be appended directly. "C:\t\host.exe" has its
  // last backslash at index 4, and the first 5 characters give "C:\t\".
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

}  // namespace

std::wstring libraryPath() { return hostFolder() + L"brennparser.dll"; }

std::wstring pathBeside(const wchar_t* name) { return hostFolder() + name; }

void writeFile(const std::wstring& path, const std::string& bytes) {
  // Binary mode writes the bytes as given. Text mode would turn each "\n" of a "\r\n" into another
  // pair.
  FILE* file = _wfopen(path.c_str(), L"wb");
  // A fatal assertion leaves only this function, so the calling test carries on after the failure
  // is recorded.
  ASSERT_NE(nullptr, file);
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

// A failed load leaves module_ null, which the destructor checks for.
Library::Library() : module_(LoadLibraryW(libraryPath().c_str())) {}

Library::~Library() {
  if (module_ != nullptr) {
    FreeLibrary(module_);
  }
}

namespace {

using NoArguments = HRESULT(STDAPICALLTYPE*)();

}  // namespace

HRESULT Library::registerServer() const {
  auto function = entry<NoArguments>("DllRegisterServer");
  // A missing export gives E_FAIL, so it shows up as a failed check in the test and not as a call
  // through a null pointer. The other exports follow the same pattern.
  return function != nullptr ? function() : E_FAIL;
}

HRESULT Library::unregisterServer() const {
  auto function = entry<NoArguments>("DllUnregisterServer");
  return function != nullptr ? function() : E_FAIL;
}

HRESULT Library::canUnloadNow() const {
  auto function = entry<NoArguments>("DllCanUnloadNow");
  return function != nullptr ? function() : E_FAIL;
}

HRESULT Library::getClassObject(REFCLSID clsid, REFIID iid, void** object) const {
  auto function = entry<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>("DllGetClassObject");
  return function != nullptr ? function(clsid, iid, object) : E_FAIL;
}

// Waits for the process to end and returns its exit code, or -1 if it could not be started.
int runProcess(const std::wstring& commandLine) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // CreateProcessW may modify the command line buffer, so it gets a writable copy.
  std::wstring line = commandLine;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return -1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

std::wstring windowsPath(const char* path) {
  // A path starting with a slash is a Unix path, which Wine shows under drive Z:. "/tmp/a.txt"
  // becomes "Z:\tmp\a.txt".
  std::wstring converted = path[0] == '/' ? L"Z:" : L"";
  for (const char* c = path; *c != '\0'; ++c) {
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into unrelated
    // wide characters.
    converted += *c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c));
  }
  return converted;
}

std::string utf8(const std::wstring& text) {
  // The first call only measures and the second converts. With an explicit length no terminator is
  // counted, and an empty text gives size 0 and an empty result.
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

std::wstring wide(const std::string& utf8) {
  int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
  return text;
}

std::string runCapturing(const std::wstring& commandLine) {
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
    return "<no pipe>";
  }
  // The child must inherit only the write end; the read end stays private to this process.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  // Only standard output is captured. Errors and input stay connected to the test host's own
  // handles.
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process = {};
  std::wstring line = commandLine;
  BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                &startup, &process);
  // This copy of the write end must be closed before reading. The pipe reports its end only when
  // the last write handle is gone, so the loop below would otherwise never finish.
  CloseHandle(writeEnd);
  std::string output;
  char buffer[4096];
  DWORD read = 0;
  while (started && ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read != 0) {
    output.append(buffer, read);
  }
  CloseHandle(readEnd);
  if (!started) {
    return "<not started>";
  }
  // The wait comes after the pipe is drained. A child with more output than the pipe can hold
  // would block, and waiting first would hang both processes.
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Strips trailing line ends only, so "1.0\r\n" becomes "1.0" and inner line breaks stay.
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
    output.pop_back();
  }
  return output;
}

std::wstring registryValue(const std::wstring& path, const wchar_t* name) {
  wchar_t data[1024] = {};
  // Offers one character less than the array holds, so the zeroed last one always ends the string.
  // A value that is longer or not of type REG_SZ also reads as "<missing>".
  DWORD bytes = sizeof(data) - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &bytes) !=
      ERROR_SUCCESS) {
    return L"<missing>";
  }
  return data;
}

bool registryKeyExists(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

std::wstring classIdText() {
  // A GUID in braces takes 38 characters and a terminator, which fits in 40.
  wchar_t text[40] = {};
  StringFromGUID2(CLSID_AddIn, text, 40);
  return text;
}

void HostTest::SetUp() {
  // Requires S_OK and not S_FALSE, the answer for a thread already initialised, so every earlier
  // SetUp must have been matched by a TearDown.
  ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  // The temporary Library is loaded for this one call and freed at the end of the statement.
  ASSERT_EQ(S_OK, Library().registerServer());
}

void HostTest::TearDown() {
  // Unloading has to come before CoUninitialize, while COM is still running on this thread.
  CoFreeUnusedLibraries();
  CoUninitialize();
}

STDMETHODIMP HostConnection::QueryInterface(REFIID riid, void** ppv) {
  *ppv = nullptr;
  // These two interfaces are always available, the others only when offers_ is set. Each cast
  // matters because every base has its own address within the object. IUnknown goes through
  // IDispatch, so it always yields the same pointer, as COM identity demands.
  if (riid == IID_IUnknown || riid == IID_IDispatch) {
    *ppv = static_cast<IDispatch*>(this);
  } else if (offers_ && riid == IID_IErrorLog) {
    *ppv = static_cast<IErrorLog*>(this);
  } else if (offers_ && (riid == IID_IPropertyProfile || riid == IID_IPropertyBag)) {
    *ppv = static_cast<IPropertyProfile*>(this);
  } else if (offers_ && riid == IID_IStatusLine) {
    *ppv = static_cast<IStatusLine*>(this);
  } else if (offers_ && riid == IID_IAsyncEvent) {
    *ppv = static_cast<IAsyncEvent*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP HostConnection::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

STDMETHODIMP HostConnection::RegisterProfileAs(BSTR name) {
  // Copies the characters by length, so the stored name does not depend on the caller's BSTR.
  profiles_.emplace_back(name, SysStringLen(name));
  return S_OK;
}

Param Param::text(const std::wstring& text) {
  Param param;
  param.type = VT_BSTR;
  param.textValue = text;
  return param;
}

Param Param::i4(LONG value) {
  Param param;
  param.type = VT_I4;
  param.integer = value;
  return param;
}

Param Param::i2(SHORT value) {
  Param param;
  param.type = VT_I2;
  param.integer = value;
  return param;
}

Param Param::flag(bool value) {
  Param param;
  param.type = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so a true flag is passed as a 16-bit value with all bits set.
  param.integer = value ? VARIANT_TRUE : VARIANT_FALSE;
  return param;
}

void Param::store(VARIANT& target) const {
  // Overwrites the target without clearing it, so the target must not own anything yet. A string
  // is allocated anew and belongs to the target from then on.
  V_VT(&target) = type;
  if (type == VT_BSTR) {
    V_BSTR(&target) = SysAllocStringLen(textValue.data(), static_cast<UINT>(textValue.size()));
  } else if (type == VT_I4) {
    V_I4(&target) = integer;
  } else {
    // Serves VT_BOOL as well as VT_I2: both are 16-bit values in the same place of the VARIANT
    // union.
    V_I2(&target) = static_cast<SHORT>(integer);
  }
}

ParamArray::ParamArray(std::initializer_list<Param> params)
    : array_(SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(params.size()))) {
  LONG index = 0;
  for (const Param& param : params) {
    Variant element;
    param.store(element.value);
    // The array receives its own copy of the variant, including any string, so the temporary
    // element may go away.
    SafeArrayPutElement(array_, &index, &element.value);
    ++index;
  }
}

// Destroying the array also clears its variants and frees their strings.
ParamArray::~ParamArray() { SafeArrayDestroy(array_); }

std::wstring describe(const VARIANT& value) {
  switch (V_VT(&value)) {
  case VT_EMPTY:
    return L"VT_EMPTY";
  case VT_BSTR:
    return L"VT_BSTR:" + std::wstring(V_BSTR(&value), SysStringLen(V_BSTR(&value)));
  case VT_I4:
    return L"VT_I4:" + std::to_wstring(V_I4(&value));
  case VT_I2:
    return L"VT_I2:" + std::to_wstring(V_I2(&value));
  case VT_BOOL:
    // Prints the raw number, so 1 and VARIANT_TRUE (-1) give different texts. Tests that expect
    // "VT_BOOL:1" depend on this.
    return L"VT_BOOL:" + std::to_wstring(V_BOOL(&value));
  default:
    // Other types show only their number: VT_NULL, which is 1, reads "VT_1".
    return L"VT_" + std::to_wstring(V_VT(&value));
  }
}

LONG memberNumber(ILanguageExtender* extender, const wchar_t* name) {
  BSTR text = SysAllocString(name);
  LONG number = -2;
  // The result code is ignored. An unknown name yields the number FindMethod stored, which is then
  // passed on and refused by the call itself.
  extender->FindMethod(text, &number);
  SysFreeString(text);
  return number;
}

std::wstring callFunc(ILanguageExtender* extender, const wchar_t* name,
                      std::initializer_list<Param> params) {
  ParamArray array(params);
  Variant result;
  HRESULT hr = extender->CallAsFunc(memberNumber(extender, name), &result.value, array.get());
  if (hr == S_FALSE) {
    return L"S_FALSE";
  }
  // Other results print as a signed decimal: E_POINTER, 0x80004003, reads "HRESULT -2147467261".
  return hr == S_OK ? describe(result.value) : L"HRESULT " + std::to_wstring(hr);
}

bool callProc(ILanguageExtender* extender, const wchar_t* name,
              std::initializer_list<Param> params) {
  ParamArray array(params);
  // Only S_OK counts as success, so a refusal with S_FALSE and a failure both give false.
  return extender->CallAsProc(memberNumber(extender, name), array.get()) == S_OK;
}

}  // namespace brenn::addin::com::test
