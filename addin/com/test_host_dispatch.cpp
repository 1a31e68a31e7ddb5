// The members as an automation client reaches them through IDispatch: names in any case,
// the type description, calls made the way script hosts make them, and the calls refused.
#include <windows.h>

#include <vector>

#include "addin/com/test_host_member_cases.h"
#include "addin/com/test_host_support.h"

namespace brenn::addin::com::test {
namespace {

/// The arguments of one Invoke, given in the member's order and kept last first, as
/// DISPPARAMS holds them.
class Arguments {
 public:
  explicit Arguments(const std::vector<Param>& params) : values_(params.size()) {
    for (size_t i = 0; i < params.size(); ++i) {
      params[i].store(at(i));
    }
    params_ = {values_.data(), nullptr, static_cast<UINT>(values_.size()), 0};
  }
  ~Arguments() {
    for (VARIANT& value : values_) {
      VariantClear(&value);
    }
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  /// The argument at `position` of the member's order.
  VARIANT& at(size_t position) { return values_[values_.size() - 1 - position]; }
  DISPPARAMS* get() { return &params_; }

 private:
  std::vector<VARIANT> values_;
  DISPPARAMS params_ = {};
};

class Dispatch : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    dispatch_ = create<IDispatch>(IID_IDispatch);
    ASSERT_NE(nullptr, dispatch_);
    ASSERT_EQ(S_OK, dispatch_->QueryInterface(IID_ILanguageExtender, (void**)&extender_));
  }
  void TearDown() override {
    if (extender_ != nullptr) {
      extender_->Release();
    }
    if (dispatch_ != nullptr) {
      dispatch_->Release();
    }
    HostTest::TearDown();
  }

  /// GetIDsOfNames of one name, as "hr:id".
  std::wstring idOf(const wchar_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 12345;
    HRESULT hr = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return std::to_wstring(hr) + L":" + std::to_wstring(id);
  }

  /// Invoke of the member called `name`, found as a script host finds it; its value described
  /// as describe() does, or "HRESULT n" when refused.
  std::wstring invoke(const wchar_t* name, WORD flags, const std::vector<Param>& params = {}) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    Arguments arguments(params);
    Variant result;
    HRESULT hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, arguments.get(),
                                   &result.value, nullptr, nullptr);
    return hr == S_OK ? describe(result.value) : L"HRESULT " + std::to_wstring(hr);
  }

  IDispatch* dispatch_ = nullptr;
  ILanguageExtender* extender_ = nullptr;
};

constexpr WORD kCall = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

TEST_F(Dispatch, FindsEveryMemberByItsNamesInAnyCase) {
  for (LONG i = 0; i < kMemberCount; ++i) {
    std::wstring english = kMembers[i].english;
    std::wstring russian = kMembers[i].russian;
    CharLowerW(english.data());
    CharUpperW(russian.data());
    const std::wstring found = L"0:" + std::to_wstring(i);
    EXPECT_EQ(found, idOf(kMembers[i].english)) << kMembers[i].english;
    EXPECT_EQ(found, idOf(kMembers[i].russian)) << kMembers[i].english;
    EXPECT_EQ(found, idOf(english.c_str())) << english;
    EXPECT_EQ(found, idOf(russian.c_str())) << kMembers[i].english;
  }
  const std::wstring unknown =
      std::to_wstring(DISP_E_UNKNOWNNAME) + L":" + std::to_wstring(DISPID_UNKNOWN);
  for (const wchar_t* miss : {L"Versio", L"", L"ParseFile,ПрочитатьФайл", L" ParseFile"}) {
    EXPECT_EQ(unknown, idOf(miss)) << miss;
  }

  // The names after the first would be named parameters; no member has one.
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"ParseFile"), const_cast<LPOLESTR>(L"fileName")};
  DISPID ids[2] = {};
  EXPECT_EQ(DISP_E_UNKNOWNNAME,
            dispatch_->GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, ids));
  EXPECT_EQ(memberNumber(extender_, L"ParseFile"), ids[0]);
  EXPECT_EQ(DISPID_UNKNOWN, ids[1]);
  EXPECT_EQ(DISP_E_UNKNOWNINTERFACE,
            dispatch_->GetIDsOfNames(IID_IDispatch, names, 1, LOCALE_USER_DEFAULT, ids));
}

/// "name(VT, VT...) VT" of one method of a type description.
std::wstring signature(ITypeInfo* info, UINT index, MEMBERID& id) {
  FUNCDESC* function = nullptr;
  if (FAILED(info->GetFuncDesc(index, &function))) {
    return L"<no function>";
  }
  id = function->memid;
  BSTR name = nullptr;
  UINT count = 0;
  info->GetNames(function->memid, &name, 1, &count);
  std::wstring text = std::wstring(name, SysStringLen(name)) + L"(";
  SysFreeString(name);
  for (SHORT p = 0; p < function->cParams; ++p) {
    text += (p ? L", " : L"") + std::to_wstring(function->lprgelemdescParam[p].tdesc.vt);
  }
  text += L") " + std::to_wstring(function->elemdescFunc.tdesc.vt);
  info->ReleaseFuncDesc(function);
  return text;
}

/// What the type description must say of a member, with the types the host's route reads: a
/// flag is VT_BOOL, contexts VT_I2, an index VT_I4, a name, path or text VT_BSTR; procedures
/// return VT_VOID.
std::wstring expectedSignature(const MemberCase& member) {
  const std::wstring name = member.english;
  std::vector<VARTYPE> params;
  if (name == L"ParseFile") {
    params = {VT_BSTR, VT_I2, VT_BOOL};
  } else if (member.params == 1) {
    const bool text = name == L"AddNameCommonModule" || name == L"AddNameSearchFunction" ||
                      name == L"EnableDebugMode" || name == L"StringMD5";
    const bool flag = name.rfind(L"Block", 0) == 0;
    params = {VARTYPE(text ? VT_BSTR : flag ? VT_BOOL : VT_I4)};
  }
  std::wstring text = name + L"(";
  for (size_t p = 0; p < params.size(); ++p) {
    text += (p ? L", " : L"") + std::to_wstring(params[p]);
  }
  return text + L") " +
         std::to_wstring(member.result == VT_EMPTY ? VARTYPE(VT_VOID) : member.result);
}

TEST_F(Dispatch, TypeInfoDescribesEveryMember) {
  UINT count = 0;
  ASSERT_EQ(S_OK, dispatch_->GetTypeInfoCount(&count));
  ASSERT_EQ(1u, count);
  ITypeInfo* none = nullptr;
  EXPECT_EQ(DISP_E_BADINDEX, dispatch_->GetTypeInfo(1, LOCALE_USER_DEFAULT, &none));
  ITypeInfo* info = nullptr;
  ASSERT_EQ(S_OK, dispatch_->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info));
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(S_OK, info->GetTypeAttr(&attributes));
  EXPECT_EQ(TKIND_DISPATCH, attributes->typekind);
  EXPECT_TRUE(IsEqualGUID(DIID_DBrennParser, attributes->guid));
  const WORD functions = attributes->cFuncs;
  info->ReleaseTypeAttr(attributes);

  std::vector<std::wstring> described(kMemberCount);
  for (UINT i = 0; i < functions; ++i) {
    MEMBERID id = -1;
    std::wstring text = signature(info, i, id);
    if (id >= 0 && id < kMemberCount) {
      described[id] = text;
    }
  }
  EXPECT_EQ(kMemberCount, functions);
  for (LONG i = 0; i < kMemberCount; ++i) {
    EXPECT_EQ(expectedSignature(kMembers[i]), described[i]) << i;
  }
  info->Release();
}

// Calls as script hosts make them: a method call or a property read alike, arguments by value
// or by reference, and true as VARIANT_TRUE, while the host's route on the same object keeps
// giving 1.
TEST_F(Dispatch, InvokeCallsMembersAsScriptHostsDo) {
  const std::wstring module = pathBeside(L"dispatch_module.txt");
  writeFile(module,
            "&НаСервере\r\nФункция Цена(Товар) Экспорт\r\n  Возврат Общий.Цена(Товар);\r\n"
            "КонецФункции\r\n");
  EXPECT_EQ(L"VT_EMPTY", invoke(L"AddNameCommonModule", kCall, {Param::text(L"Общий")}))
      << "a procedure called for a value gives none";
  EXPECT_EQ(L"VT_EMPTY", invoke(L"Установить82", DISPATCH_METHOD));
  EXPECT_EQ(L"VT_BOOL:-1", invoke(L"ParseFile", DISPATCH_METHOD,
                                  {Param::text(module), Param::i2(7), Param::flag(true)}));
  EXPECT_EQ(L"VT_BOOL:1", callFunc(extender_, L"ParseFile",
                                   {Param::text(module), Param::i2(7), Param::flag(true)}));
  EXPECT_EQ(L"VT_I4:1", invoke(L"FunctionsCount", DISPATCH_PROPERTYGET));
  EXPECT_EQ(L"VT_I4:1", invoke(L"callscount", DISPATCH_METHOD)) << "the common module's call";

  // Arguments by reference, as VBScript passes its variables.
  Arguments select({Param::i4(0)});
  LONG index = 0;
  VARIANT& argument = select.at(0);
  V_VT(&argument) = VT_BYREF | VT_I4;
  V_I4REF(&argument) = &index;
  Variant selected;
  ASSERT_EQ(S_OK, dispatch_->Invoke(memberNumber(extender_, L"GetFunctionInfo"), IID_NULL,
                                    LOCALE_USER_DEFAULT, kCall, select.get(), &selected.value,
                                    nullptr, nullptr));
  EXPECT_EQ(L"VT_BOOL:-1", describe(selected.value));
  VariantInit(&argument);
  EXPECT_EQ(L"VT_BSTR:Цена", invoke(L"FunctionName", kCall));
  EXPECT_EQ(L"VT_I2:2", invoke(L"FunctionDirectiv82", kCall)) << "8.2 mode was switched on";
  EXPECT_EQ(L"VT_BOOL:0", invoke(L"FunctionParametrByValue", kCall, {Param::text(L"0")}));

  // A missing file is a false result with the reason in GetError, not an exception.
  EXPECT_EQ(L"VT_BOOL:0",
            invoke(L"ParseFile", kCall,
                   {Param::text(pathBeside(L"нет такого.txt")), Param::i2(7), Param::flag(true)}));
  EXPECT_NE(L"VT_BSTR:", invoke(L"GetError", kCall));
}

struct RefusedCall {
  const char* what;
  const wchar_t* member;
  WORD flags;
  std::vector<Param> params;
  /// An argument replaced after the others were built, by its position in the member's order.
  int replaced;
  VARTYPE replacement;
  HRESULT expected;
  /// Position in DISPPARAMS (last argument first) of the refused argument; -1 for none.
  int argError;
};

TEST_F(Dispatch, InvokeRefusesCallsNoMemberTakes) {
  const Param path = Param::text(L"модуль.txt");
  const RefusedCall cases[] = {
      {"too few", L"ParseFile", kCall, {path, Param::i2(7)}, -1, 0, DISP_E_BADPARAMCOUNT, -1},
      {"too many", L"Version", kCall, {path}, -1, 0, DISP_E_BADPARAMCOUNT, -1},
      {"contexts as a word",
       L"ParseFile",
       kCall,
       {path, Param::text(L"все"), Param::flag(true)},
       -1,
       0,
       DISP_E_TYPEMISMATCH,
       1},
      {"index beyond 32 bits",
       L"GetCallInfo",
       kCall,
       {Param::text(L"9999999999")},
       -1,
       0,
       DISP_E_TYPEMISMATCH,
       0},
      {"an object as the name",
       L"AddNameCommonModule",
       DISPATCH_METHOD,
       {path},
       0,
       VT_UNKNOWN,
       DISP_E_TYPEMISMATCH,
       0},
      {"left out",
       L"ParseFile",
       kCall,
       {path, Param::i2(7), Param::flag(true)},
       0,
       VT_ERROR,
       DISP_E_PARAMNOTOPTIONAL,
       2},
      {"assigned as a property",
       L"Version",
       DISPATCH_PROPERTYPUT,
       {},
       -1,
       0,
       DISP_E_MEMBERNOTFOUND,
       -1},
  };
  for (const RefusedCall& test : cases) {
    SCOPED_TRACE(test.what);
    Arguments arguments(test.params);
    if (test.replaced >= 0) {
      VARIANT& argument = arguments.at(test.replaced);
      VariantClear(&argument);
      V_VT(&argument) = test.replacement;
      if (test.replacement == VT_UNKNOWN) {
        V_UNKNOWN(&argument) = extender_;
        extender_->AddRef();
      } else {
        V_ERROR(&argument) = DISP_E_PARAMNOTFOUND;
      }
    }
    Variant result;
    UINT argError = 99;
    EXPECT_EQ(test.expected,
              dispatch_->Invoke(memberNumber(extender_, test.member), IID_NULL, LOCALE_USER_DEFAULT,
                                test.flags, arguments.get(), &result.value, nullptr, &argError));
    EXPECT_EQ(test.argError < 0 ? 99u : static_cast<UINT>(test.argError), argError);
    EXPECT_EQ(L"VT_EMPTY", describe(result.value));
  }

  Arguments none({});
  DISPPARAMS& params = *none.get();
  DISPID named = 0;
  params.rgdispidNamedArgs = &named;
  params.cNamedArgs = 1;
  EXPECT_EQ(DISP_E_NONAMEDARGS,
            dispatch_->Invoke(memberNumber(extender_, L"Version"), IID_NULL, LOCALE_USER_DEFAULT,
                              kCall, &params, nullptr, nullptr, nullptr));
  params.cNamedArgs = 0;
  for (DISPID outside : {DISPID(-1), DISPID(kMemberCount)}) {
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, dispatch_->Invoke(outside, IID_NULL, LOCALE_USER_DEFAULT,
                                                       kCall, &params, nullptr, nullptr, nullptr));
  }
  EXPECT_EQ(DISP_E_UNKNOWNINTERFACE, dispatch_->Invoke(0, IID_IDispatch, LOCALE_USER_DEFAULT, kCall,
                                                       &params, nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace brenn::addin::com::test
