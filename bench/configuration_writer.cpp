// Writes the first N modules of the generated configuration as files, for timing brenn xref over
// a configuration folder:
//   configuration_writer FOLDER N
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/configuration_corpus.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: configuration_writer FOLDER N\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::u8path(argv[1]);
  const size_t count = std::stoul(argv[2]);
  for (size_t i = 0; i < count; ++i) {
    const bench::ConfigurationModule module = bench::configurationModule(i);
    const std::filesystem::path path = folder / std::filesystem::u8path(module.path);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << module.text;
  }
  return 0;
}
