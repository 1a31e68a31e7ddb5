// Reading a module's source out of its nested container.
#include "reader/module_source.h"

#include "reader/byte_source.h"
#include "reader/cf_format.h"

namespace tarvik {
namespace {

constexpr platform::TextView kTextEntry = u"text";

// The size is checked before the word is read. Shorter data, even empty, counts as no container
// and is then tried as plain text.
bool startsWithSignature(std::string_view bytes) {
  return bytes.size() >= 4 &&
         readWord(reinterpret_cast<const uint8_t*>(bytes.data())) == kContainerSignature;
}

// Length of the UTF-8 sequence that `lead` starts, or 0 if no sequence starts with it.
size_t sequenceLength(uint8_t lead) {
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and 0xF5
  // upwards would pass U+10FFFF.
  return 0;
}

// The range the second byte of a sequence must lie in, which rules out overlong forms,
// surrogates and code points beyond U+10FFFF.
bool secondByteFits(uint8_t lead, uint8_t second) {
  // For example, E0 80 would be overlong, ED A0 would start a surrogate and F4 90 would be
  // U+110000.
  const uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  return second >= low && second <= high;
}

bool failOverLimit(platform::ErrorText& error) {
  return error.fail(u"module text over %d MiB", kModuleTextLimit >> 20);
}

}  // namespace

bool isText(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    const size_t length = sequenceLength(lead);
    // The remaining length is compared before later bytes are read, so a sequence cut off at the
    // end is rejected. Empty input is text.
    if (lead == 0 || length == 0 || bytes.size() - i < length)
      return false;
    if (length > 1 && !secondByteFits(lead, static_cast<uint8_t>(bytes[i + 1])))
      return false;
    for (size_t k = 2; k < length; ++k) {
      if ((static_cast<uint8_t>(bytes[i + k]) & 0xC0) != 0x80)
        return false;
    }
    i += length;
  }
  return true;
}

// Assigns source only after every check has passed, so a failed read leaves it unchanged.
bool readModuleSource(Container& container, platform::TextView id, InflateBuffer& buffer,
                      std::string& source, platform::ErrorText& error) {
  const platform::Text entry = platform::Text(id) + u".0";
  if (!container.inflateEntry(entry, buffer, error))
    return buffer.overLimit() ? failOverLimit(error) : false;
  const std::string_view data = buffer.text();
  if (!startsWithSignature(data)) {
    // The buffer may hold up to kModuleEntryLimit, 272 MiB, to make room for page headers. Plain
    // text has none, so its own 256 MiB limit is checked here.
    if (data.size() > kModuleTextLimit)
      return failOverLimit(error);
    if (!isText(data))
      return error.fail(u"Данные блока %s не являются ни вложенным контейнером, ни текстом", entry);
    source.assign(data);
    return true;
  }
  // The data is a view into buffer, which must not be inflated into again while the nested
  // container is being read.
  MemorySource bytes(data);
  Container nested;
  CfBlock text;
  // Entries are counted by the table because real nested containers may give 0 or 1 in the header
  // for two entries.
  if (!nested.open(bytes, EntryCount::kFromTable, error) ||
      !nested.readStoredEntry(kTextEntry, text, error))
    return false;
  const std::string_view stored(reinterpret_cast<const char*>(text.data.data()), text.data.size());
  if (stored.size() > kModuleTextLimit)
    return failOverLimit(error);
  if (!isText(stored))
    return error.fail(u"Данные блока %s не являются текстом", kTextEntry);
  source.assign(stored);
  return true;
}

}  // namespace tarvik
