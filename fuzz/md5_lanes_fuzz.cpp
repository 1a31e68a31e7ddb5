// Fuzz target: every MD5 kernel the processor offers against the scalar digest of each stretch.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analyzer/digest.h"
#include "analyzer/md5_lanes.h"
#include "fuzz/fuzz_input.h"
#include "platform/text.h"

namespace {

// A piece of `text` chosen by two numbers of the input, clipped to the text.
platform::TextView pieceOf(platform::TextView text, fuzz::FuzzInput& input) {
  const size_t start = input.word() % (text.size() + 1);
  return text.substr(start, input.word() % (text.size() - start + 1));
}

}  // namespace

// The first byte is the number of stretches, then for each the head's and the tail's start and
// length as four words; the rest of the input, two bytes a unit, is the text they lie in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const size_t count = input.byte() % 48;
  fuzz::FuzzInput pieces = input;
  for (size_t i = 0; i < 16 * count; ++i)
    input.byte();
  const std::string_view rest = input.rest();
  platform::Text text(rest.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<uint8_t>(rest[2 * i]) |
                                    static_cast<uint8_t>(rest[2 * i + 1]) << 8);
  std::vector<brenn::JoinedStretch> stretches;
  std::vector<brenn::DigestText> expected;
  for (size_t i = 0; i < count; ++i) {
    const platform::TextView head = pieceOf(text, pieces);
    const platform::TextView tail = pieceOf(text, pieces);
    stretches.push_back({head, tail});
    expected.push_back(brenn::digest(platform::Text(head) + platform::Text(tail)));
  }
  for (brenn::Md5Kernel kernel : brenn::kMd5Kernels) {
    if (brenn::md5KernelOffered(kernel) && brenn::digests(stretches, kernel) != expected)
      __builtin_trap();
  }
  return 0;
}
