// The cache's byte writer and reader: a failed read leaves the reader failed, and every later read
// of it gives nothing.
#include "configuration/analysis/cache_payload.h"

namespace brenn::configuration {
// Turns numbers, texts and digests into bytes and back. The payload carries no field names, so
// reads must follow the order of the writes. Each read first advances the position through take,
// then decodes the bytes just behind it. Digests pass through PackedDigest, which also converts
// between their text and byte forms.
DigestText digestText(const uint8_t* value) {
  DigestBytes bytes;
  std::memcpy(bytes.data(), value, bytes.size());
  return PackedDigest(PackedDigest::Form::Md5, bytes).text();
}

bool digestBytes(const DigestText& digest, DigestBytes& value) {
  const PackedDigest packed(digest);
  // Written even when the result is false, so test the result before using it.
  value = packed.bytes();
  return packed.form() == PackedDigest::Form::Md5;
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

void PayloadWriter::digest(const PackedDigest& digest) {
  out_.push_back(static_cast<char>(digest.form()));
  if (!digest.empty())
    out_.append(reinterpret_cast<const char*>(digest.bytes().data()), digest.bytes().size());
}

uint64_t PayloadReader::longNumber() {
  // Read in its own statement, as the operands of | have no fixed order of evaluation.
  const uint64_t low = number();
  return low | static_cast<uint64_t>(number()) << 32;
}

Text PayloadReader::text() {
  const uint32_t units = number();
  // Dividing avoids overflow in the doubling: 7 bytes left allow 3 units.
  if (units > left() / 2 || !take(2 * size_t{units})) {
    ok_ = false;
    return {};
  }
  Text text(units, u'\0');
  const char* from = bytes_.data() + next_ - 2 * size_t{units};
  // Without the uint8_t casts a byte above 0x7F could sign-extend and spoil the other half; 0x10
  // 0x04 gives 0x0410.
  for (uint32_t i = 0; i < units; ++i, from += 2)
    text[i] =
        static_cast<char16_t>(static_cast<uint8_t>(from[0]) | static_cast<uint8_t>(from[1]) << 8);
  return text;
}

PackedDigest PayloadReader::digest() {
  if (!take(1))
    return {};
  const auto form = static_cast<PackedDigest::Form>(bytes_[next_ - 1]);
  if (form == PackedDigest::Form::Empty)
    return {};
  DigestBytes value;
  // An unknown form fails the reader, since the length of what follows is unknown.
  if ((form != PackedDigest::Form::Md5 && form != PackedDigest::Form::OtherText) ||
      !take(value.size())) {
    ok_ = false;
    return {};
  }
  std::memcpy(value.data(), bytes_.data() + next_ - value.size(), value.size());
  return {form, value};
}

std::string_view PayloadReader::bytes(size_t count) {
  if (!take(count))
    return {};
  // A view into the reader's input, not a copy, so it lives only as long as that buffer.
  return bytes_.substr(next_ - count, count);
}

size_t PayloadReader::count(size_t leastBytes) {
  const uint32_t count = number();
  // leastBytes must not be zero. With 10 bytes left and 4 per element, 2 passes and 3 fails.
  if (count > left() / leastBytes) {
    ok_ = false;
    return 0;
  }
  return count;
}

}  // namespace brenn::configuration
