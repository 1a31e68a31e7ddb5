// Conversion of module bytes through UTF-16, with the platform's decoders.
#include "cli/brenn/module_encoding.h"

#include "cli/brenn/module_reading.h"
#include "platform/text.h"

namespace brenn::cli {

// Matches encoding names exactly, case included, and turns Windows-1251 bytes into UTF-8 by way of
// UTF-16, changing them only when the decoding succeeds.
bool parseEncoding(std::string_view name, Encoding& encoding) {
  const struct {
    std::string_view name;
    Encoding encoding;
  } kNames[] = {
      {"utf-8", Encoding::kUtf8}, {"cp1251", Encoding::kCp1251}, {"auto", Encoding::kAuto}};
  for (const auto& known : kNames) {
    if (name == known.name) {
      encoding = known.encoding;
      return true;
    }
  }
  return false;
}

void convertForAnalysis(Encoding encoding, std::string& bytes) {
  // In auto mode the UTF-8 test must come first: the bytes of UTF-8 text can often be decoded as
  // Windows-1251 too, and would come out garbled.
  if (encoding == Encoding::kUtf8 || (encoding == Encoding::kAuto && platform::isUtf8(bytes)))
    return;
  platform::Text text;
  if (platform::cp1251ToUtf16(bytes, text))
    bytes = platform::utf16ToUtf8(text);
}

bool readsAsCp1251(std::string_view bytes) {
  platform::Text text;
  return !platform::isUtf8(bytes) && platform::cp1251ToUtf16(bytes, text);
}

// A file that fails as UTF-8 but reads as Windows-1251 was most likely saved in it: the note
// says how to analyse it. It names the file to give --encoding, which the standard input lacks.
std::string encodingHint(const std::string& file, std::string_view bytes) {
  if (file == kStandardInput || !readsAsCp1251(bytes))
    return "";
  return file +
         ": note: the file is not UTF-8 but reads as Windows-1251 (--encoding=cp1251 analyses "
         "it)\n";
}

}  // namespace brenn::cli
