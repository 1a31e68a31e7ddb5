// Fuzz target: the decoding that hashes the module digest on the way, against the plain decoder
// and, where the analyzer takes its blocks, the digest of the stretch the lexer finds.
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
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  // The module's text, and the lexer's positions, start after one byte-order mark: the decoding
  // is given the bytes after it, as the module's text gives them.
  std::string_view bytes = file;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
    bytes.remove_prefix(3);
  brenn::ModuleDigestStart start;
  const size_t visibleBytes = std::min(bytes.find('\0'), bytes.size());
  const platform::Text text = brenn::decodeDigesting(bytes, visibleBytes, start);
  if (text != platform::utf8ToUtf16(bytes) || start.units % 32 != 0)
    __builtin_trap();
  brenn::ModuleText plain;
  brenn::Lexer lexer;
  if (!plain.decode(file) || !lexer.lex(plain) || lexer.count() == 0)
    return 0;
  const int32_t begin = lexer.lexemAt(0)->begin;
  const int32_t end = lexer.lexemAt(lexer.count() - 1)->end;
  // Where the decoding's first lexem is not the lexer's, or it hashed past the last lexem's end,
  // the analyzer hashes the stretch anew: a guess it does not use has nothing to answer for.
  if (start.begin != begin || start.units > static_cast<size_t>(end - begin))
    return 0;
  const platform::TextView stretch = platform::TextView(text).substr(begin, end - begin);
  if (brenn::digestResumed(start.state, start.units, stretch.substr(start.units)) !=
      brenn::digest(stretch))
    __builtin_trap();
  return 0;
}
