// The decoding loop that hashes the module digest's blocks as it goes, a few sequences decoded
// between every four MD5 steps.
#include "analyzer/decode_digesting.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "analyzer/md5_steps.h"
#include "platform/utf8_decoder.h"

namespace brenn {
namespace {

using platform::Text;

// The units go through a buffer this long into the text, which is hashed as far as it has them:
// the hashing follows the decoding by at most this much, so most of a small module is hashed
// while it decodes too.
constexpr size_t kChunkUnits = 256;
// A block's steps pause 16 times, and each pause decodes two sequences: at most 64 units from at
// most 128 bytes.
constexpr size_t kPauses = 16;
constexpr size_t kSequencesPerPause = 2;
constexpr size_t kMostUnitsPerBlock = kPauses * kSequencesPerPause * 2;
constexpr size_t kMostBytesPerBlock = kPauses * kSequencesPerPause * 4;
constexpr size_t kBlockUnits = 32;

bool isBlank(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// Where the lexer's first lexem begins in text decoded from `bytes`, or -1 for none: on the first
// line that is not blank, at its start for a comment and at its first character otherwise. The
// blanks before it are bytes of one unit each. The analyzer compares this with the lexer's and
// hashes the stretch afresh where they differ.
int32_t firstLexemBegin(std::string_view bytes) {
  size_t first = 0;
  while (first < bytes.size() && isBlank(static_cast<unsigned char>(bytes[first])))
    ++first;
  if (first == bytes.size())
    return -1;
  if (bytes.substr(first, 2) != "//")
    return static_cast<int32_t>(first);
  const size_t lineFeed = bytes.rfind('\n', first);
  return lineFeed == std::string_view::npos ? 0 : static_cast<int32_t>(lineFeed + 1);
}

class DigestingDecoder {
 public:
  DigestingDecoder(std::string_view bytes, size_t visibleBytes, ModuleDigestStart& start)
      : first_(reinterpret_cast<const unsigned char*>(bytes.data())),
        in_(first_),
        end_(first_ + bytes.size()),
        start_(start) {
    // Every unit decoded from the bytes up to the last that is not blank, before any zero byte,
    // lies before the end of the last lexem.
    std::string_view visible = bytes.substr(0, visibleBytes);
    while (!visible.empty() && isBlank(static_cast<unsigned char>(visible.back())))
      visible.remove_suffix(1);
    lastNonBlank_ = visible.size();
    start_ = ModuleDigestStart();
    start_.begin = firstLexemBegin(visible);
  }

  Text run();

 private:
  // One sequence, ASCII and two-byte ones without a branch on which they are; the rest through
  // the general rules. At least two bytes are left.
  void decodeOne() {
    const unsigned lead = in_[0];
    const unsigned next = in_[1];
    const bool pair = lead - 0xC2u <= 0xDFu - 0xC2u && (next & 0xC0u) == 0x80u;
    if (__builtin_expect(lead >= 0x80 && !pair, 0)) {
      in_ += platform::decodeUtf8Sequence(in_, end_, out_);
      return;
    }
    *out_++ = static_cast<char16_t>(pair ? ((lead & 0x1Fu) << 6) | (next & 0x3Fu) : lead);
    in_ += 1 + pair;
  }
  // One sequence, wherever it lies.
  void decodeNext() {
    if (end_ - in_ >= 2)
      decodeOne();
    else
      in_ += platform::decodeUtf8Sequence(in_, end_, out_);
  }
  // The units of the text so far that lie before the end of the last lexem: all of them, or as
  // many fewer as bytes were taken past the last byte that is not blank, since no byte gives more
  // than one unit (the bytes past a zero byte need not be blanks).
  size_t hashable(const Text& text) const {
    const auto taken = static_cast<size_t>(flushedAt_ - first_);
    const size_t past = taken > lastNonBlank_ ? taken - lastNonBlank_ : 0;
    return text.size() > past ? text.size() - past : 0;
  }
  bool blockReady(const Text& text) const {
    return start_.begin >= 0 && start_.begin + start_.units + kBlockUnits <= hashable(text);
  }
  const uint8_t* nextBlock(const Text& text) const {
    return reinterpret_cast<const uint8_t*>(text.data() + start_.begin + start_.units);
  }
  void flush(Text& text) {
    text.append(buffer_.data(), static_cast<size_t>(out_ - buffer_.data()));
    out_ = buffer_.data();
    flushedAt_ = in_;
  }

  const unsigned char* const first_;
  const unsigned char* in_;
  const unsigned char* const end_;
  const unsigned char* flushedAt_ = first_;
  size_t lastNonBlank_ = 0;
  ModuleDigestStart& start_;
  std::array<char16_t, kChunkUnits> buffer_;
  char16_t* out_ = buffer_.data();
};

Text DigestingDecoder::run() {
  // Room for one unit per byte, the most there can be, reserved and not filled: the blocks are
  // read where the text holds them, which never moves.
  Text text;
  text.reserve(static_cast<size_t>(end_ - first_));
  auto pause = [this] {
    for (size_t i = 0; i < kSequencesPerPause; ++i)
      decodeOne();
  };
  const char16_t* const bufferEnd = buffer_.data() + buffer_.size();
  while (static_cast<size_t>(end_ - in_) > kMostBytesPerBlock) {
    if (static_cast<size_t>(bufferEnd - out_) < kMostUnitsPerBlock)
      flush(text);
    if (blockReady(text)) {
      std::array<uint32_t, 16> words;
      std::memcpy(words.data(), nextBlock(text), sizeof words);
      md5_steps::transformWords(start_.state.data(), words.data(), pause);
      start_.units += kBlockUnits;
    } else {
      for (size_t i = 0; i < kPauses * kSequencesPerPause; ++i)
        decodeOne();
    }
  }
  // The last bytes one by one, each sequence checked against the end.
  while (in_ < end_) {
    if (bufferEnd - out_ < 2)
      flush(text);
    decodeNext();
  }
  flush(text);
  while (blockReady(text)) {
    md5Block(start_.state, nextBlock(text));
    start_.units += kBlockUnits;
  }
  return text;
}

}  // namespace

Text decodeDigesting(std::string_view bytes, size_t visibleBytes, ModuleDigestStart& start) {
  return DigestingDecoder(bytes, visibleBytes, start).run();
}

}  // namespace brenn
