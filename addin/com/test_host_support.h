// What the test host needs to act as the host platform: the library on disk, its exports, a
// connection object, parameter arrays and small readers of VARIANTs and registry keys.
#pragma once

#include <gtest/gtest.h>
#include <ocidl.h>
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "addin/com/addin_lib.h"

namespace brenn::addin::com::test {

/// brennparser.dll, which the build puts beside the test host.
std::wstring libraryPath();
/// A file beside the test host, for modules written by the tests.
std::wstring pathBeside(const wchar_t* name);
/// UTF-8 bytes written as they stand.
void writeFile(const std::wstring& path, const std::string& bytes);

/// The library loaded by LoadLibrary, so that its exports can be called directly.
class Library {
 public:
  Library();
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  HRESULT registerServer() const;
  HRESULT unregisterServer() const;
  HRESULT canUnloadNow() const;
  HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** object) const;

 private:
  /// The export `name` as a function of type `Function`, or null.
  template <class Function>
  Function entry(const char* name) const {
    FARPROC address = module_ != nullptr ? GetProcAddress(module_, name) : nullptr;
    // Through a generic function type: exports come untyped.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
  }
  HMODULE module_;
};

/// Runs a command line to its end; the exit code, or -1 when it could not start.
int runProcess(const std::wstring& commandLine);
/// What the command prints on stdout, trailing line end removed.
std::string runCapturing(const std::wstring& commandLine);

/// The keys of the brenn command's JSON that no member returns: the calls' enclosing
/// definitions and columns, the digests, variables, calls by module name and described names
/// that whole-configuration answers read back, and the places of the error and the warnings.
constexpr const char* kCommandOnlyKeys[] = {"definition",        "column",
                                            "bodyMD5",           "locals",
                                            "moduleBodyMD5",     "errorLine",
                                            "errorColumn",       "warningPositions",
                                            "codeMD5",           "commentMD5",
                                            "headerCommentMD5",  "betweenCodeMD5",
                                            "betweenCommentMD5", "callsByModuleName",
                                            "describedNames"};

/// A path of the build machine as a Windows program under Wine sees it (drive Z: is the root).
std::wstring windowsPath(const char* path);
std::string utf8(const std::wstring& text);
std::wstring wide(const std::string& utf8);

/// The default (null `name`) or named string value of HKCR\`path`; "<missing>" when the key
/// or the value does not exist.
std::wstring registryValue(const std::wstring& path, const wchar_t* name = nullptr);
bool registryKeyExists(const std::wstring& path);
/// "{...}" of the add-in class.
std::wstring classIdText();

/// Every test runs in a single-threaded apartment with the library registered, as in a host.
class HostTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A new object created by ProgID, as the host creates it.
  template <class Interface>
  Interface* create(REFIID iid) {
    CLSID clsid = {};
    EXPECT_EQ(S_OK, CLSIDFromProgID(L"AddIn.BrennParser", &clsid));
    void* object = nullptr;
    EXPECT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &object));
    return static_cast<Interface*>(object);
  }
};

/// The host's connection object. With `offersHostInterfaces` it answers the four host
/// interfaces and records the profile names registered with it; without, only IDispatch.
class HostConnection final : public IDispatch,
                             public IErrorLog,
                             public IPropertyProfile,
                             public IStatusLine,
                             public IAsyncEvent {
 public:
  explicit HostConnection(bool offersHostInterfaces) : offers_(offersHostInterfaces) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override { return --references_; }

  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP AddError(LPCOLESTR, EXCEPINFO*) override { return S_OK; }
  STDMETHODIMP Read(LPCOLESTR, VARIANT*, IErrorLog*) override { return E_NOTIMPL; }
  STDMETHODIMP Write(LPCOLESTR, VARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP RegisterProfileAs(BSTR name) override;

  /// Lives on the test's stack: the count only shows who still holds it.
  ULONG references() const { return references_; }
  const std::vector<std::wstring>& profiles() const { return profiles_; }

 private:
  bool offers_;
  ULONG references_ = 1;
  std::vector<std::wstring> profiles_;
};

/// A VARIANT that clears itself.
struct Variant {
  Variant() { VariantInit(&value); }
  ~Variant() { VariantClear(&value); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT value;
};

/// One parameter as the host passes it.
struct Param {
  static Param text(const std::wstring& text);
  static Param i4(LONG value);
  static Param i2(SHORT value);
  static Param flag(bool value);
  /// Writes the parameter into an empty VARIANT, which then owns a copy of its text.
  void store(VARIANT& target) const;
  VARTYPE type = VT_EMPTY;
  std::wstring textValue;
  LONG integer = 0;
};

/// A one-dimensional SAFEARRAY of VARIANT from index 0, destroyed with the object.
class ParamArray {
 public:
  explicit ParamArray(std::initializer_list<Param> params);
  ~ParamArray();
  ParamArray(const ParamArray&) = delete;
  ParamArray& operator=(const ParamArray&) = delete;
  SAFEARRAY** get() { return &array_; }

 private:
  SAFEARRAY* array_;
};

/// Reads a VARIANT for an assertion: "VT_BSTR:text", "VT_I4:5", "VT_I2:3", "VT_BOOL:1",
/// "VT_EMPTY".
std::wstring describe(const VARIANT& value);

/// The member number FindMethod gives for `name`; -1 when not found.
LONG memberNumber(ILanguageExtender* extender, const wchar_t* name);
/// CallAsFunc of the member called `name`, described as describe() does; "S_FALSE" when the
/// call was refused.
std::wstring callFunc(ILanguageExtender* extender, const wchar_t* name,
                      std::initializer_list<Param> params = {});
/// CallAsProc of the member called `name`; true when it returned S_OK.
bool callProc(ILanguageExtender* extender, const wchar_t* name,
              std::initializer_list<Param> params = {});

}  // namespace brenn::addin::com::test
