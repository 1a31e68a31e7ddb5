// Fuzz target: the decoding that hashes the module digest on the way, against the plain decoder
// and the digest of the stretch the lexer finds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "analyzer/decode_digesting.h"
#include "analyzer/digest.h"
#include "analyzer/lexer.h"
#include "analyzer/module_text.h"
#include "platform/text.h"

// The input is the module's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  brenn::ModuleDigestStart start;
  const size_t visibleBytes = std::min(bytes.find('\0'), bytes.size());
  const platform::Text text = brenn::decodeDigesting(bytes, visibleBytes, start);
  if (text != platform::utf8ToUtf16(bytes) || start.units % 32 != 0)
    __builtin_trap();
  brenn::ModuleText plain;
  brenn::Lexer lexer;
  if (!plain.decode(bytes) || !lexer.lex(plain) || lexer.count() == 0)
    return 0;
  const int32_t begin = lexer.lexemAt(0)->begin;
  const int32_t end = lexer.lexemAt(lexer.count() - 1)->end;
  if (start.begin != begin || start.units > static_cast<size_t>(end - begin))
    __builtin_trap();
  const platform::TextView stretch = platform::TextView(text).substr(begin, end - begin);
  if (brenn::digestResumed(start.state, start.units, stretch.substr(start.units)) !=
      brenn::digest(stretch))
    __builtin_trap();
  return 0;
}
