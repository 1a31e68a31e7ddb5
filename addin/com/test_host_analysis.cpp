// A module analysed through the members gives, field for field, the report of the brenn
// command for the same module and options.
#include <windows.h>

#include <functional>
#include <regex>

#include "addin/com/test_host_support.h"

namespace brenn::addin::com::test {
namespace {

// Analyses the same module twice, through the members of the COM object and through the brenn
// command, and compares the two JSON reports as plain strings. MemberReport rebuilds the command's
// report from member calls, so the order of its keys and the form of its values are part of the
// check. withoutCommandOnlyKeys first cuts from the command's text what the members cannot supply.
// The members read the state that ParseFile leaves in the object, so each test sets the object up,
// parses, builds the report and only then releases the object.
std::wstring exampleModule(const wchar_t* name) {
  return windowsPath(KIT_EXAMPLE_MODULES) + L"\\" + name;
}

/// The command's report without the keys no member returns.
std::string withoutCommandOnlyKeys(std::string report) {
  // Built once, on first use. For keys a and b the pattern is ,"(a|b)": followed by a value. It
  // starts with a comma, so a key that opens its object is not matched, and it covers null,
  // integers, strings without inner quotes and arrays without nested brackets; a key with another
  // kind of value needs the pattern extended.
  static const std::regex kCommandOnly = [] {
    std::string keys;
    for (const char* key : kCommandOnlyKeys) {
      keys += (keys.empty() ? "" : "|") + std::string(key);
    }
    return std::regex(",\"(" + keys + ")\":(null|-?[0-9]+|\"[^\"]*\"|\\[[^\\]]*\\])");
  }();
  return std::regex_replace(report, kCommandOnly, "");
}

/// Writes the report from the members, in the order and form of the command's JSON.
class MemberReport {
 public:
  // The pointer is borrowed: no reference is taken, so the caller releases the object only after
  // build has returned.
  explicit MemberReport(ILanguageExtender* extender) : extender_(extender) {}

  // Expects ParseFile to have run already; its result comes in as `parsed`. The calls below follow
  // the key order of the command's report, so moving one breaks the comparison.
  std::string build(const std::wstring& file, bool parsed) {
    out_ = "{";
    key("file");
    string(file);
    key("parsed");
    out_ += parsed ? "true" : "false";
    key("error");
    string(text(L"GetError"));
    // Every model has a digest: an empty one means the analyzer has no model.
    std::wstring moduleDigest = text(L"ModuleMD5");
    key("moduleMD5");
    string(moduleDigest);
    list("warnings", L"WarningsCount", [&](LONG i) { string(text(L"Warning", Param::i4(i))); });
    list("functions", L"FunctionsCount", [&](LONG i) { function(i); });
    key("startBlock");
    // true asks for the start block and false for the end block. The casts to void give both
    // branches of the conditional the same type.
    moduleDigest.empty() ? void(out_ += "null") : block(true);
    key("endBlock");
    moduleDigest.empty() ? void(out_ += "null") : block(false);
    list("strings", L"StringsCount", [&](LONG i) { stringReference(i); });
    list("calls", L"CallsCount", [&](LONG i) { call(i); });
    return out_ + "}";
  }

 private:
  // GetFunctionInfo selects the function that the following members describe without taking its
  // index, so it has to come first. The index passed to the parameter members counts within the
  // selected function.
  void function(LONG index) {
    EXPECT_TRUE(flag(L"GetFunctionInfo", Param::i4(index)));
    out_ += "{";
    key("name");
    string(text(L"FunctionName"));
    boolField("isFunction", L"FunctionItsFunction");
    boolField("isExport", L"FunctionItsExport");
    numberField("flags", L"FunctionFlags");
    numberField("directive82", L"FunctionDirectiv82");
    numberField("lexemStart", L"FunctionLexemStart");
    numberField("lexemDeclarationFinish", L"FunctionLexemDeclarationFinish");
    numberField("lexemFinish", L"FunctionLexemFinish");
    numberField("lineStart", L"FunctionLineStart");
    numberField("lineDeclarationFinish", L"FunctionLineDeclarationFinish");
    numberField("lineFinish", L"FunctionLineFinish");
    key("md5");
    string(text(L"FunctionMD5"));
    list("parameters", L"FunctionParameters", [&](LONG i) {
      out_ += "{";
      key("name");
      string(text(L"FunctionParametrName", Param::i4(i)));
      key("defaultValue");
      string(text(L"FunctionParametrDefaultValue", Param::i4(i)));
      key("byValue");
      out_ += flag(L"FunctionParametrByValue", Param::i4(i)) ? "true" : "false";
      out_ += "}";
    });
    out_ += "}";
  }

  // Nothing is selected beforehand here: the flag goes along with each member call and picks the
  // block.
  void block(bool ofStart) {
    Param which = Param::flag(ofStart);
    out_ += "{";
    key("exists");
    out_ += flag(L"BlockExists", which) ? "true" : "false";
    const std::pair<const char*, const wchar_t*> numbers[] = {
        {"lexemStart", L"BlockLexemStart"},
        {"lexemFinish", L"BlockLexemFinish"},
        {"lineStart", L"BlockLineStart"},
        {"lineFinish", L"BlockLineFinish"},
    };
    for (const auto& [name, member] : numbers) {
      key(name);
      out_ += std::to_string(number(member, which));
    }
    key("md5");
    string(text(L"BlockMD5", which));
    out_ += "}";
  }

  // As with functions, the index goes only to GetStringInfo, and the value, lexem and line are
  // then read from the selected string.
  void stringReference(LONG index) {
    EXPECT_TRUE(flag(L"GetStringInfo", Param::i4(index)));
    out_ += "{";
    key("value");
    string(text(L"StringValue"));
    numberField("lexem", L"StringLexem");
    numberField("line", L"StringLine");
    out_ += "}";
  }

  // Writes one entry of the calls list; the three-argument overload below is the one that invokes
  // a member. GetCallInfo must precede the reads, which carry no index of the call.
  void call(LONG index) {
    EXPECT_TRUE(flag(L"GetCallInfo", Param::i4(index)));
    out_ += "{";
    key("name");
    string(text(L"CallName"));
    numberField("type", L"CallType");
    numberField("cycle", L"CallCycle");
    numberField("lexem", L"CallLexem");
    numberField("line", L"CallLine");
    boolField("needResult", L"CallNeedResult");
    boolField("asFunction", L"CallAsFunction");
    list("parameters", L"CallParameters",
         [&](LONG i) { string(text(L"CallParametr", Param::i4(i))); });
    out_ += "}";
  }

  // Writes an array whose length is read from `countMember` once, before the first item. Each
  // `item` appends exactly one JSON value and no comma, as the separators are put in here: two
  // items give [x,y], a count of 0 gives []. Lists nest, since a function or call writes its
  // parameters through this method too.
  void list(const char* name, const wchar_t* countMember, const std::function<void(LONG)>& item) {
    key(name);
    out_ += "[";
    LONG count = number(countMember);
    for (LONG i = 0; i < count; ++i) {
      if (i != 0) {
        out_ += ",";
      }
      item(i);
    }
    out_ += "]";
  }

  // The last character written decides on the comma: after '{' the key is the first of its object,
  // after anything else a value has just ended. A text ending in '{' does not mislead it, because
  // the closing quote follows. `out_` must not be empty, which build ensures by starting with "{".
  void key(const char* name) {
    if (out_.back() != '{') {
      out_ += ",";
    }
    out_ += "\"" + std::string(name) + "\":";
  }

  void numberField(const char* name, const wchar_t* member) {
    key(name);
    out_ += std::to_string(number(member));
  }

  void boolField(const char* name, const wchar_t* member) {
    key(name);
    out_ += flag(member) ? "true" : "false";
  }

  void string(const std::wstring& value) {
    out_ += "\"";
    for (char c : utf8(value)) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        char escape[8];
        snprintf(escape, sizeof(escape), "\\u%04x", static_cast<unsigned>(c));
        out_ += escape;
      } else {
        out_ += c;
      }
    }
    out_ += "\"";
  }

  /// Calls a member and checks that it was carried out.
  void call(const wchar_t* member, const Param* param, VARIANT* result) {
    // A null `param` means a call with an empty argument array. A failed call is recorded with the
    // member's name and the report goes on, so one run shows every member that differs.
    ParamArray params = param != nullptr ? ParamArray({*param}) : ParamArray({});
    EXPECT_EQ(S_OK, extender_->CallAsFunc(memberNumber(extender_, member), result, params.get()))
        << member;
  }

  // A default Param stands for no argument, recognised by VT_EMPTY. The length comes from
  // SysStringLen, so a null character inside the text does not cut it short; a result of another
  // type gives an empty string.
  std::wstring text(const wchar_t* member, const Param& param = Param()) {
    Variant result;
    call(member, param.type != VT_EMPTY ? &param : nullptr, &result.value);
    EXPECT_EQ(VT_BSTR, V_VT(&result.value)) << member;
    return V_VT(&result.value) == VT_BSTR
               ? std::wstring(V_BSTR(&result.value), SysStringLen(V_BSTR(&result.value)))
               : L"";
  }

  // Accepts both integer widths the members return and widens VT_I2 to LONG, so the report shows
  // the same digits for either.
  LONG number(const wchar_t* member, const Param& param = Param()) {
    Variant result;
    call(member, param.type != VT_EMPTY ? &param : nullptr, &result.value);
    if (V_VT(&result.value) == VT_I2) {
      return V_I2(&result.value);
    }
    EXPECT_EQ(VT_I4, V_VT(&result.value)) << member;
    return V_I4(&result.value);
  }

  // Compares with zero and not with VARIANT_TRUE, because CallAsFunc gives true as 1, not as -1.
  bool flag(const wchar_t* member, const Param& param = Param()) {
    Variant result;
    call(member, param.type != VT_EMPTY ? &param : nullptr, &result.value);
    EXPECT_EQ(VT_BOOL, V_VT(&result.value)) << member;
    return V_BOOL(&result.value) != 0;
  }

  ILanguageExtender* extender_;
  std::string out_;
};

// One analysis described twice: `options` for the command, and `setUp` with the two ParseFile
// arguments for the object. Both sides must mean the same settings, or the reports differ for no
// fault of the analyzer.
struct AnalysisCase {
  const wchar_t* module;
  /// The options of the command, as written on its command line.
  const wchar_t* options;
  /// What the host does before ParseFile to match them.
  std::function<void(ILanguageExtender*)> setUp;
  // The second ParseFile argument. Cases whose options name no contexts pass 7; the one with
  // --contexts 2 passes 2.
  SHORT contexts;
  // The third ParseFile argument; false goes with --no-calls.
  bool findStringsAndCalls;
};

// The cases mix Russian and English member names, so both reach the same settings. The last one
// names a missing file and compares how the two sides report a failed parse.
const AnalysisCase kCases[] = {
    {L"orders_ru.txt", L"--common-module РаботаСЦенами",
     [](ILanguageExtender* e) {
       callProc(e, L"ДобавитьИмяОбщегоМодуля", {Param::text(L"РаботаСЦенами")});
     },
     7, true},
    {L"orders_en.txt", L"--common-module PriceTools --search-function Message",
     [](ILanguageExtender* e) {
       callProc(e, L"AddNameCommonModule", {Param::text(L"PriceTools")});
       callProc(e, L"AddNameSearchFunction", {Param::text(L"Message")});
     },
     7, true},
    {L"form_client.txt", L"--82 --common-module РаботаСЦенами",
     [](ILanguageExtender* e) {
       callProc(e, L"Set82");
       callProc(e, L"AddNameCommonModule", {Param::text(L"РаботаСЦенами")});
     },
     7, true},
    {L"orders_ru.txt", L"--contexts 2 --no-calls", [](ILanguageExtender*) {}, 2, false},
    {L"missing.txt", L"", [](ILanguageExtender*) {}, 7, true},
};

using Analysis = HostTest;

// Each case gets a new object, so names added by one `setUp` cannot affect the next case.
TEST_F(Analysis, MembersReportWhatTheCommandReports) {
  const std::wstring brenn = windowsPath(KIT_BRENN_EXE);
  for (const AnalysisCase& test : kCases) {
    std::wstring module = exampleModule(test.module);
    SCOPED_TRACE(std::wstring(test.module) + L" " + test.options);
    ILanguageExtender* extender = create<ILanguageExtender>(IID_ILanguageExtender);
    ASSERT_NE(nullptr, extender);
    test.setUp(extender);
    std::wstring parsed = callFunc(
        extender, L"ParseFile",
        {Param::text(module), Param::i2(test.contexts), Param::flag(test.findStringsAndCalls)});
    std::string fromMembers = MemberReport(extender).build(module, parsed == L"VT_BOOL:1");
    extender->Release();

    // The module path is quoted so that a space in it does not split the argument.
    std::string fromCommand =
        runCapturing(L"\"" + brenn + L"\" --json " + test.options + L" \"" + module + L"\"");
    EXPECT_EQ(withoutCommandOnlyKeys(fromCommand), fromMembers);
  }
}

TEST_F(Analysis, GlobalsFromAnotherModule) {
  std::wstring globals = exampleModule(L"common_prices.txt");
  std::wstring module = exampleModule(L"orders_ru.txt");
  ILanguageExtender* extender = create<ILanguageExtender>(IID_ILanguageExtender);
  ASSERT_NE(nullptr, extender);
  ASSERT_EQ(L"VT_BOOL:1", callFunc(extender, L"ParseFile",
                                   {Param::text(globals), Param::i2(7), Param::flag(true)}));
  // Takes no argument and works on what the object holds, so it belongs between the two parses:
  // after the globals module is read and before the module that uses it.
  ASSERT_TRUE(callProc(extender, L"AddFunctionsToGlobal"));
  ASSERT_EQ(L"VT_BOOL:1", callFunc(extender, L"ParseFile",
                                   {Param::text(module), Param::i2(7), Param::flag(true)}));
  std::string fromMembers = MemberReport(extender).build(module, true);
  extender->Release();

  std::string fromCommand =
      runCapturing(L"\"" + windowsPath(KIT_BRENN_EXE) + L"\" --json --globals-from \"" + globals +
                   L"\" \"" + module + L"\"");
  EXPECT_EQ(withoutCommandOnlyKeys(fromCommand), fromMembers);
}

// Both objects parse the same module with the same arguments, and only the first has the common
// module name. Different call counts therefore show that the name took effect and stayed in its
// own object; settings shared between objects would make the counts equal.
TEST_F(Analysis, TwoObjectsAnalyseIndependently) {
  std::wstring module = exampleModule(L"orders_ru.txt");
  ILanguageExtender* first = create<ILanguageExtender>(IID_ILanguageExtender);
  ILanguageExtender* second = create<ILanguageExtender>(IID_ILanguageExtender);
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  ASSERT_TRUE(callProc(first, L"AddNameCommonModule", {Param::text(L"РаботаСЦенами")}));
  for (ILanguageExtender* object : {first, second}) {
    ASSERT_EQ(L"VT_BOOL:1", callFunc(object, L"ParseFile",
                                     {Param::text(module), Param::i2(7), Param::flag(true)}));
  }
  EXPECT_NE(callFunc(first, L"CallsCount"), callFunc(second, L"CallsCount"));
  first->Release();
  second->Release();
}

}  // namespace
}  // namespace brenn::addin::com::test
