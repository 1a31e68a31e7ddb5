// The 52 members as the host's built-in language finds and calls them through
// ILanguageExtender.
#include <windows.h>

#include "addin/com/test_host_member_cases.h"
#include "addin/com/test_host_support.h"

namespace brenn::addin::com::test {
namespace {

/// GetMethodName as "S_OK:name" or "S_FALSE:".
std::wstring methodName(ILanguageExtender* extender, LONG member, LONG alias) {
  BSTR name = nullptr;
  HRESULT hr = extender->GetMethodName(member, alias, &name);
  // A miss can leave name null. SysStringLen gives 0 for a null BSTR and SysFreeString accepts
  // one, so the text is then the bare prefix.
  std::wstring text = (hr == S_OK      ? L"S_OK:"
                       : hr == S_FALSE ? L"S_FALSE:"
                                       : L"FAILED:") +
                      std::wstring(name, SysStringLen(name));
  SysFreeString(name);
  return text;
}

/// FindMethod as "S_OK:n" or "S_FALSE:-1"; a null `name` passes a null BSTR.
std::wstring findMethod(ILanguageExtender* extender, const wchar_t* name) {
  BSTR text = name != nullptr ? SysAllocString(name) : nullptr;
  // No test expects -2. If FindMethod leaves its out parameter untouched, the text ends in -2 and
  // cannot pass for the -1 of a miss.
  LONG number = -2;
  HRESULT hr = extender->FindMethod(text, &number);
  SysFreeString(text);
  return (hr == S_OK ? L"S_OK:" : L"S_FALSE:") + std::to_wstring(number);
}

// Gives each test its own extender. The pointer must be released before the base class shuts COM
// down.
class Members : public HostTest {
 protected:
  void SetUp() override {
    // The base class initialises COM and registers the library, so it has to run before the object
    // is requested.
    HostTest::SetUp();
    extender_ = create<ILanguageExtender>(IID_ILanguageExtender);
    ASSERT_NE(nullptr, extender_);
  }
  void TearDown() override {
    // Google Test calls TearDown even after a fatal failure in SetUp, so the pointer may still be
    // null here.
    if (extender_ != nullptr) {
      extender_->Release();
    }
    HostTest::TearDown();
  }

  ILanguageExtender* extender_ = nullptr;
};

TEST_F(Members, NoProperties) {
  // The starting value differs from the expected one, so the check shows that the call wrote its
  // answer. The same holds below, where FindProp has to turn the 0 back into -1.
  LONG count = -1;
  EXPECT_EQ(S_OK, extender_->GetNProps(&count));
  EXPECT_EQ(0, count);
  BSTR name = SysAllocString(L"Version");
  EXPECT_EQ(S_FALSE, extender_->FindProp(name, &count));
  EXPECT_EQ(-1, count);
  SysFreeString(name);
  name = nullptr;
  // Asking for a property that does not exist still succeeds. The answers are an empty name, an
  // empty value and "not readable", not an error code.
  EXPECT_EQ(S_OK, extender_->GetPropName(0, 0, &name));
  EXPECT_EQ(0u, SysStringLen(name));
  SysFreeString(name);
  Variant value;
  EXPECT_EQ(S_OK, extender_->GetPropVal(0, &value.value));
  EXPECT_EQ(L"VT_EMPTY", describe(value.value));
  BOOL readable = TRUE;
  EXPECT_EQ(S_OK, extender_->IsPropReadable(0, &readable));
  EXPECT_FALSE(readable);
}

// The index in kMembers must equal the library's member number, because every lookup here goes
// from number to name and back. Inserting a row in the middle shifts all later numbers. Alias 0 is
// the English name, 1 the Russian one, and 2 is refused.
TEST_F(Members, EveryMemberByBothNames) {
  LONG count = 0;
  ASSERT_EQ(S_OK, extender_->GetNMethods(&count));
  ASSERT_EQ(kMemberCount, count);
  for (LONG i = 0; i < kMemberCount; ++i) {
    const MemberCase& member = kMembers[i];
    SCOPED_TRACE(member.english);
    EXPECT_EQ(L"S_OK:" + std::to_wstring(i), findMethod(extender_, member.english));
    EXPECT_EQ(L"S_OK:" + std::to_wstring(i), findMethod(extender_, member.russian));
    EXPECT_EQ(std::wstring(L"S_OK:") + member.english, methodName(extender_, i, 0));
    EXPECT_EQ(std::wstring(L"S_OK:") + member.russian, methodName(extender_, i, 1));
    EXPECT_EQ(L"S_FALSE:", methodName(extender_, i, 2));
    LONG params = -1;
    EXPECT_EQ(S_OK, extender_->GetNParams(i, &params));
    EXPECT_EQ(member.params, params);
    BOOL hasValue = -1;
    EXPECT_EQ(S_OK, extender_->HasRetVal(i, &hasValue));
    // Compared as truth values, since BOOL may carry any nonzero number for true.
    EXPECT_EQ(member.result != VT_EMPTY, hasValue != FALSE);
  }
}

TEST_F(Members, NamesAreMatchedExactly) {
  // The misses cover wrong case in Latin and in Cyrillic, a trailing space, both names joined by a
  // comma as the string resource stores them, an empty string and a null BSTR.
  for (const wchar_t* miss : {L"version", L"VERSION", L"ПРОЧИТАТЬФАЙЛ", L"ParseFile ",
                              L"Version,Версия", L"", static_cast<const wchar_t*>(nullptr)}) {
    EXPECT_EQ(L"S_FALSE:-1", findMethod(extender_, miss)) << (miss ? miss : L"(null)");
  }
  // One below the range, the first number past it (52, as the last member is 51) and one far
  // outside.
  for (LONG number : {-1L, kMemberCount, 99L}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(L"S_FALSE:", methodName(extender_, number, 0));
    LONG params = -1;
    // An unknown number is no error for these two calls: they return S_OK with 0 parameters and
    // with "has a value". Each variable starts at the opposite value, so an untouched one fails
    // the check.
    EXPECT_EQ(S_OK, extender_->GetNParams(number, &params));
    EXPECT_EQ(0, params);
    BOOL hasValue = FALSE;
    EXPECT_EQ(S_OK, extender_->HasRetVal(number, &hasValue));
    EXPECT_TRUE(hasValue);
  }
}

TEST_F(Members, StringResourcesHoldTheSameNames) {
  // Mapping the library as a data file gives access to its resources without running its code.
  HMODULE module = LoadLibraryExW(libraryPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, module);
  for (LONG i = 0; i < kMemberCount; ++i) {
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself instead of
    // copying it. That text need not end in a null character, so the returned length is used, and
    // it must be copied before FreeLibrary. Member 0 has string 1001 and member 51 has string
    // 1052.
    int length = LoadStringW(module, 1001 + i, reinterpret_cast<LPWSTR>(&text), 0);
    EXPECT_EQ(std::wstring(kMembers[i].english) + L"," + kMembers[i].russian,
              std::wstring(text, length));
  }
  FreeLibrary(module);
}

TEST_F(Members, CalledOnlyTheirOwnWay) {
  ParamArray none({});
  // Runs from -1 to 52, so the numbers just outside both ends are tried together with the valid
  // ones.
  for (LONG number = -1; number <= kMemberCount; ++number) {
    // The range checks come first so that kMembers is not indexed with -1 or 52.
    bool procedure = number >= 0 && number < kMemberCount && kMembers[number].result == VT_EMPTY;
    Variant result;
    HRESULT hr = extender_->CallAsFunc(number, &result.value, none.get());
    // For a real function the result is not checked here, because it depends on the member and its
    // missing parameters. Procedures are not run through CallAsProc in this loop either, as they
    // would take effect.
    if (procedure || number < 0 || number == kMemberCount) {
      EXPECT_EQ(S_FALSE, hr) << number;
      EXPECT_EQ(L"VT_EMPTY", describe(result.value)) << number;
    }
    if (!procedure) {
      EXPECT_EQ(S_FALSE, extender_->CallAsProc(number, none.get())) << number;
    }
  }
  EXPECT_TRUE(callProc(extender_, L"Set82"));
  EXPECT_TRUE(callProc(extender_, L"AddFunctionsToGlobal"));
  EXPECT_TRUE(callProc(extender_, L"ДобавитьИмяОбщегоМодуля", {Param::text(L"Общий")}));
  EXPECT_FALSE(callProc(extender_, L"AddNameSearchFunction")) << "its parameter is missing";
}

// A procedure called as a function must not be carried out: Set82 through CallAsFunc leaves
// the directives of a module unread, through CallAsProc it switches them on.
TEST_F(Members, Set82OnlyAsAProcedure) {
  std::wstring module = pathBeside(L"members_set82.txt");
  writeFile(module, "&НаКлиенте\r\nПроцедура Открыть()\r\nКонецПроцедуры\r\n");
  ParamArray none({});
  Variant result;
  EXPECT_EQ(S_FALSE,
            extender_->CallAsFunc(memberNumber(extender_, L"Set82"), &result.value, none.get()));
  std::wstring directives[2];
  // The first pass runs after only the refused CallAsFunc and must still read 0. It ends by
  // calling Set82 as a procedure, so the second pass, which parses the same file again, must read
  // 1. The call at the end of the second pass no longer affects the compared values.
  for (std::wstring& directive : directives) {
    ASSERT_EQ(L"VT_BOOL:1", callFunc(extender_, L"ParseFile",
                                     {Param::text(module), Param::i2(7), Param::flag(true)}));
    ASSERT_EQ(L"VT_BOOL:1", callFunc(extender_, L"GetFunctionInfo", {Param::i4(0)}));
    directive = callFunc(extender_, L"FunctionDirectiv82");
    ASSERT_TRUE(callProc(extender_, L"Set82"));
  }
  EXPECT_EQ(L"VT_I2:0", directives[0]);
  EXPECT_EQ(L"VT_I2:1", directives[1]);
}

TEST_F(Members, DebugModeReportsAFolderItCannotWriteTo) {
  std::wstring log = pathBeside(L"members_debug.log");
  // A log left by an earlier run would satisfy the existence check below, so it is deleted first.
  DeleteFileW(log.c_str());
  EXPECT_EQ(L"VT_BOOL:1", callFunc(extender_, L"EnableDebugMode", {Param::text(log)}));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(log.c_str()));
  EXPECT_EQ(L"VT_BOOL:0", callFunc(extender_, L"ВключитьОтладку",
                                   {Param::text(pathBeside(L"нет такой папки\\отладка.log"))}));
  // The bare prefix is how describe shows an empty string, so this check rejects an empty error
  // text.
  EXPECT_NE(L"VT_BSTR:", callFunc(extender_, L"GetError"));
}

TEST_F(Members, NullOutPointersAreRefused) {
  // A valid name is passed so that the null out pointer is the only reason to refuse the call.
  BSTR name = SysAllocString(L"Version");
  EXPECT_EQ(E_POINTER, extender_->FindMethod(name, nullptr));
  SysFreeString(name);
  EXPECT_EQ(E_POINTER, extender_->GetMethodName(0, 0, nullptr));
  EXPECT_EQ(E_POINTER, extender_->GetNMethods(nullptr));
  EXPECT_EQ(E_POINTER, extender_->GetNParams(0, nullptr));
  EXPECT_EQ(E_POINTER, extender_->HasRetVal(0, nullptr));
  EXPECT_EQ(E_POINTER, extender_->GetParamDefValue(0, 0, nullptr));
  ParamArray none({});
  EXPECT_EQ(E_POINTER, extender_->CallAsFunc(0, nullptr, none.get()));
}

TEST_F(Members, ParameterArraysAsTheHostBuildsThem) {
  std::wstring digest = callFunc(extender_, L"StringMD5", {Param::text(L"Привет")});
  // 8 characters for the prefix "VT_BSTR:" and 36 for the digest text, 44 in all.
  ASSERT_EQ(8u + 36u, digest.size()) << digest;

  // A missing parameter: no array, an empty one, or one of another element type.
  const LONG stringMD5 = memberNumber(extender_, L"StringMD5");
  // Shared by the refused calls below and checked once after them: none of them may have written a
  // result.
  Variant result;
  EXPECT_EQ(S_FALSE, extender_->CallAsFunc(stringMD5, &result.value, nullptr));
  SAFEARRAY* noArray = nullptr;
  // Here the pointer to the array is valid but the array is null; the call before passes no
  // pointer at all.
  EXPECT_EQ(S_FALSE, extender_->CallAsFunc(stringMD5, &result.value, &noArray));
  ParamArray empty({});
  EXPECT_EQ(S_FALSE, extender_->CallAsFunc(stringMD5, &result.value, empty.get()));
  SAFEARRAY* longs = SafeArrayCreateVector(VT_I4, 0, 1);
  EXPECT_EQ(S_FALSE, extender_->CallAsFunc(stringMD5, &result.value, &longs));
  SafeArrayDestroy(longs);
  EXPECT_EQ(L"VT_EMPTY", describe(result.value));

  // A parameter passed by reference, from an array whose lower bound is not 0.
  SAFEARRAY* shifted = SafeArrayCreateVector(VT_VARIANT, 1, 1);
  BSTR text = SysAllocString(L"Привет");
  Variant byReference;
  V_VT(&byReference.value) = VT_BYREF | VT_BSTR;
  V_BSTRREF(&byReference.value) = &text;
  LONG index = 1;
  // SafeArrayPutElement copies the variant but not the string behind a VT_BYREF. The element still
  // points at the local variable text, which must stay alive until the call has returned.
  ASSERT_EQ(S_OK, SafeArrayPutElement(shifted, &index, &byReference.value));
  // Resets the type without freeing anything, since the string belongs to text and is freed once
  // at the end.
  VariantInit(&byReference.value);
  ASSERT_EQ(S_OK, extender_->CallAsFunc(stringMD5, &result.value, &shifted));
  EXPECT_EQ(digest, describe(result.value));
  SafeArrayDestroy(shifted);
  SysFreeString(text);
}

TEST_F(Members, ResultsCarryTheirTypes) {
  std::wstring module = pathBeside(L"members_result_types.txt");
  writeFile(module,
            "\xEF\xBB\xBFПерем А;\r\n"
            "Функция Цена(Знач Товар, Количество = 1) Экспорт\r\n"
            "  Возврат Общий.Цена(Товар, \"Справочник.Товары\");\r\n"
            "КонецФункции\r\n"
            "А = Цена(1);\r\n");
  ASSERT_TRUE(callProc(extender_, L"AddNameCommonModule", {Param::text(L"Общий")}));
  ASSERT_EQ(L"VT_BOOL:1", callFunc(extender_, L"ParseFile",
                                   {Param::text(module), Param::i2(7), Param::flag(true)}));
  // Entry 0 of each kind is selected first, so the members called in the loop have a string, a
  // function and a call to report on.
  for (const wchar_t* select : {L"GetStringInfo", L"GetFunctionInfo", L"GetCallInfo"}) {
    ASSERT_EQ(L"VT_BOOL:1", callFunc(extender_, select, {Param::i4(0)})) << select;
  }
  // Each member gets a parameter of the kind it reads; ParseFile and EnableDebugMode, which
  // would read or write files, are left out.
  const LONG firstBlockMember = memberNumber(extender_, L"BlockExists");
  const LONG lastBlockMember = memberNumber(extender_, L"BlockMD5");
  for (LONG i = 0; i < kMemberCount; ++i) {
    const MemberCase& member = kMembers[i];
    if (member.result == VT_EMPTY || i == memberNumber(extender_, L"ParseFile") ||
        i == memberNumber(extender_, L"EnableDebugMode")) {
      continue;
    }
    // A member without parameters still receives an array, holding one default Param.
    Param param = member.params == 0                              ? Param()
                  : i >= firstBlockMember && i <= lastBlockMember ? Param::flag(true)
                  : i == memberNumber(extender_, L"StringMD5")    ? Param::text(L"текст")
                                                                  : Param::i4(0);
    ParamArray params({param});
    Variant result;
    ASSERT_EQ(S_OK, extender_->CallAsFunc(i, &result.value, params.get())) << member.english;
    EXPECT_EQ(member.result, V_VT(&result.value)) << member.english;
  }
}

}  // namespace
}  // namespace brenn::addin::com::test
