// Writes the first N modules of the benchmark corpus as files, for timing brenn over many files:
//   corpus_writer FOLDER N
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/module_corpus.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: corpus_writer FOLDER N\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const size_t count = std::stoul(argv[2]);
  for (size_t i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "module_%05zu.txt", i);
    std::ofstream(folder / name, std::ios::binary) << bench::corpusModule(i);
  }
  return 0;
}
