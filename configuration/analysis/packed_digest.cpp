// Packed digests: the two hexadecimal digits of each byte at their place in the 8-4-4-4-12 form.
#include "configuration/analysis/packed_digest.h"

namespace brenn::configuration {
namespace {

/// Where the two digits of each of the 16 bytes stand in the 8-4-4-4-12 form.
constexpr std::array<uint8_t, 16> kDigitPlaces = {0,  2,  4,  6,  9,  11, 14, 16,
                                                  19, 21, 24, 26, 28, 30, 32, 34};
constexpr size_t kTextLength = 36;
constexpr char16_t kHexDigits[] = u"0123456789abcdef";

int hexValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9')
    return unit - u'0';
  return unit >= u'a' && unit <= u'f' ? unit - u'a' + 10 : -1;
}

DigestText textOf(const std::array<uint8_t, 16>& bytes) {
  DigestText text(kTextLength, u'-');
  for (size_t i = 0; i < bytes.size(); ++i) {
    text[kDigitPlaces[i]] = kHexDigits[bytes[i] >> 4];
    text[kDigitPlaces[i] + 1] = kHexDigits[bytes[i] & 15];
  }
  return text;
}

// The 16 bytes of a digest in its text form, lowercase with its hyphens; false for any other text.
bool bytesOf(platform::TextView text, std::array<uint8_t, 16>& bytes) {
  if (text.size() != kTextLength)
    return false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int high = hexValue(text[kDigitPlaces[i]]);
    const int low = hexValue(text[kDigitPlaces[i] + 1]);
    if (high < 0 || low < 0)
      return false;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return textOf(bytes) == text;
}

}  // namespace

PackedDigest::PackedDigest(platform::TextView text) {
  if (text.empty())
    return;
  if (bytesOf(text, bytes_)) {
    form_ = Form::Md5;
    return;
  }
  bytesOf(digest(text), bytes_);
  form_ = Form::OtherText;
}

DigestText PackedDigest::text() const { return empty() ? DigestText() : textOf(bytes_); }

size_t PackedDigestHash::operator()(const PackedDigest& digest) const {
  size_t hash = static_cast<size_t>(digest.form());
  for (size_t i = 0; i < sizeof(size_t); ++i)
    hash = hash << 8 | digest.bytes()[i];
  return hash;
}

}  // namespace brenn::configuration
