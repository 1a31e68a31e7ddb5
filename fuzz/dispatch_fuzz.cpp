// Fuzz target: a sequence of member calls on one add-in object, with arbitrary member numbers,
// parameter values and order, including ParseFile of modules carried by the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "addin/dispatch.h"
#include "addin/member_table.h"
#include "analyzer/module_analyzer.h"
#include "fuzz/fuzz_input.h"
#include "platform/file.h"
#include "platform/scratch_folder.h"
#include "platform/text.h"

namespace {

using brenn::addin::Member;
using brenn::addin::MemberDispatch;
using brenn::addin::Value;

/// The path of `name` in the target's scratch folder, as ParseFile takes it.
platform::Text scratchFile(const char* name) {
  return platform::utf8ToUtf16(platform::programScratchFolder().file(name).u8string());
}

/// A member number: mostly one of the table or just outside it, sometimes any number.
int32_t takeMember(fuzz::FuzzInput& input) {
  const uint8_t choice = input.byte();
  if (choice >= 240)
    return static_cast<int32_t>(input.word());
  return static_cast<int32_t>(choice % 56) - 2;
}

/// One parameter value; `raw` keeps the bytes of a text as they were given.
Value takeValue(fuzz::FuzzInput& input, std::string_view& raw) {
  switch (input.byte() % 8) {
  case 0:
    return Value::empty();
  case 1:
    return Value::ofBool(input.byte() & 1);
  case 2:
    return Value::ofInteger(static_cast<int32_t>(input.word()));
  case 3:
    return Value::ofInt16(static_cast<int16_t>(input.word()));
  case 4:
    return Value::ofInt32(static_cast<int32_t>(input.word()));
  case 5:
    return Value::ofDouble(static_cast<int32_t>(input.word()) / 4.0);
  case 6:
    raw = input.until('\0');
    return Value::ofText(platform::utf8ToUtf16(raw));
  default:
    return Value::unsupported();
  }
}

/// Writes `bytes` as the module file a ParseFile reads.
platform::Text moduleFile(std::string_view bytes) {
  const platform::Text path = scratchFile("module.txt");
  std::FILE* file = platform::openFile(path, "wb");
  if (file == nullptr)
    std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

// The paths of ParseFile and EnableDebugMode never leave the scratch folder, whatever value the
// input gives for them (a number would become a file name too): a text given to ParseFile is
// the module itself, and an empty one names a file that does not exist.
void confinePath(int32_t member, std::vector<Value>& params, std::string_view raw) {
  if (params.empty())
    return;
  if (member == static_cast<int32_t>(Member::ParseFile))
    params[0] = Value::ofText(raw.empty() ? scratchFile("missing.txt") : moduleFile(raw));
  else if (member == static_cast<int32_t>(Member::EnableDebugMode))
    params[0] = Value::ofText(scratchFile(raw.empty() ? "missing/debug.log" : "debug.log"));
}

void callOnce(fuzz::FuzzInput& input, MemberDispatch& dispatch) {
  const uint8_t how = input.byte();
  const int32_t member = takeMember(input);
  std::vector<Value> params(input.byte() % 5);
  std::string_view firstRaw;
  for (size_t i = 0; i < params.size(); ++i) {
    std::string_view raw;
    params[i] = takeValue(input, raw);
    if (i == 0)
      firstRaw = raw;
  }
  confinePath(member, params, firstRaw);

  MemberDispatch::methodName(member, how >> 4);
  MemberDispatch::paramCount(member);
  MemberDispatch::resultType(member);
  if (how & 1) {
    Value result;
    dispatch.callAsFunc(member, params, result);
  } else {
    dispatch.callAsProc(member, params);
  }
  if (how & 2)
    MemberDispatch::findMethod(params.empty() ? platform::Text() : params[0].text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  brenn::ModuleAnalyzer analyzer;
  MemberDispatch dispatch(analyzer);
  for (int calls = 0; calls < 64 && !input.empty(); ++calls)
    callOnce(input, dispatch);
  return 0;
}
