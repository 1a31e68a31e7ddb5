// Runs a fuzz target without libFuzzer, for the toolchains that have none (the Windows builds):
// a fixed number of inputs of random bytes and lengths from a fixed seed, so that every run of
// a test feeds the same inputs; a crash ends the program as it would end libFuzzer.
//   TARGET RUNS [SEED]
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

/// Longest input: room for a few dozen values with their texts.
constexpr size_t kMaxInput = 1024;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s RUNS [SEED]\n", argv[0]);
    return 2;
  }
  const unsigned long runs = std::strtoul(argv[1], nullptr, 10);
  const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  std::vector<uint8_t> input;
  for (unsigned long run = 0; run < runs; ++run) {
    input.resize(random() % (kMaxInput + 1));
    for (uint8_t& byte : input) {
      byte = static_cast<uint8_t>(random());
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("%lu inputs from seed %lu\n", runs, seed);
  return 0;
}
