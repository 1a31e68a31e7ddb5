// Writes the first N modules of both generated releases as files, for brenn diff over a vendor
// update:
//   release_pair_writer FOLDER N      (FOLDER/release1 and FOLDER/release2)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/release_pair.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: release_pair_writer FOLDER N\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::u8path(argv[1]);
  const size_t count = std::stoul(argv[2]);
  for (int release = 1; release <= 2; ++release) {
    for (size_t i = 0; i < count; ++i) {
      const bench::ConfigurationModule module = bench::releaseModule(i, release);
      const std::filesystem::path path =
          folder / ("release" + std::to_string(release)) / std::filesystem::u8path(module.path);
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << module.text;
    }
  }
  return 0;
}
