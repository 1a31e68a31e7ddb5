// The cache's byte writer and reader: a failed read leaves the reader failed, and every later read
// of it gives nothing.
#include "configuration/analysis/cache_payload.h"

namespace brenn::configuration {
namespace {

/// Where the two digits of each of the 16 bytes stand in the 8-4-4-4-12 form.
constexpr std::array<uint8_t, 16> kDigitPlaces = {0,  2,  4,  6,  9,  11, 14, 16,
                                                  19, 21, 24, 26, 28, 30, 32, 34};
constexpr char16_t kHexDigits[] = u"0123456789abcdef";

int hexValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9')
    return unit - u'0';
  return unit >= u'a' && unit <= u'f' ? unit - u'a' + 10 : -1;
}

}  // namespace

DigestText digestText(const uint8_t* value) {
  DigestText digest(36, u'-');
  for (size_t i = 0; i < 16; ++i) {
    digest[kDigitPlaces[i]] = kHexDigits[value[i] >> 4];
    digest[kDigitPlaces[i] + 1] = kHexDigits[value[i] & 15];
  }
  return digest;
}

bool digestBytes(const DigestText& digest, DigestBytes& value) {
  if (digest.size() != 36)
    return false;
  for (size_t i = 0; i < 16; ++i) {
    const int high = hexValue(digest[kDigitPlaces[i]]);
    const int low = hexValue(digest[kDigitPlaces[i] + 1]);
    if (high < 0 || low < 0)
      return false;
    value[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return digestText(value.data()) == digest;
}

void PayloadWriter::number(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out_.push_back(static_cast<char>(value >> shift));
}

void PayloadWriter::longNumber(uint64_t value) {
  number(static_cast<uint32_t>(value));
  number(static_cast<uint32_t>(value >> 32));
}

void PayloadWriter::text(TextView text) {
  number(static_cast<uint32_t>(text.size()));
  for (char16_t unit : text) {
    out_.push_back(static_cast<char>(unit));
    out_.push_back(static_cast<char>(unit >> 8));
  }
}

void PayloadWriter::digest(const DigestText& digest) {
  DigestBytes value;
  if (digestBytes(digest, value)) {
    out_.push_back(16);
    out_.append(reinterpret_cast<const char*>(value.data()), value.size());
    return;
  }
  out_.push_back(static_cast<char>(digest.size()));
  for (char16_t unit : digest)
    out_.push_back(static_cast<char>(unit));
}

uint64_t PayloadReader::longNumber() {
  const uint64_t low = number();
  return low | static_cast<uint64_t>(number()) << 32;
}

Text PayloadReader::text() {
  const uint32_t units = number();
  if (units > left() / 2 || !take(2 * size_t{units})) {
    ok_ = false;
    return {};
  }
  Text text(units, u'\0');
  const char* from = bytes_.data() + next_ - 2 * size_t{units};
  for (uint32_t i = 0; i < units; ++i, from += 2)
    text[i] =
        static_cast<char16_t>(static_cast<uint8_t>(from[0]) | static_cast<uint8_t>(from[1]) << 8);
  return text;
}

DigestText PayloadReader::digest() {
  if (!take(1))
    return {};
  const auto length = static_cast<uint8_t>(bytes_[next_ - 1]);
  if (length > 36 || !take(length)) {
    ok_ = false;
    return {};
  }
  const auto* const from = reinterpret_cast<const uint8_t*>(bytes_.data() + next_ - length);
  if (length == 16)
    return digestText(from);
  DigestText digest(length, u'\0');
  for (size_t i = 0; i < length; ++i) {
    if (from[i] >= 0x80) {
      ok_ = false;
      return {};
    }
    digest[i] = from[i];
  }
  return digest;
}

std::string_view PayloadReader::bytes(size_t count) {
  if (!take(count))
    return {};
  return bytes_.substr(next_ - count, count);
}

size_t PayloadReader::count(size_t leastBytes) {
  const uint32_t count = number();
  if (count > left() / leastBytes) {
    ok_ = false;
    return 0;
  }
  return count;
}

}  // namespace brenn::configuration
