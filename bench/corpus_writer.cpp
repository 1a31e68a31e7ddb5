// Writes the first N modules of the benchmark corpus, or with --shaped of the shaped corpus, as
// files, for timing brenn over many files:
//   corpus_writer [--shaped] FOLDER N
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/module_corpus.h"
#include "bench/shaped_corpus.h"

int main(int argc, char** argv) {
  const bool shaped = argc == 4 && std::string(argv[1]) == "--shaped";
  if (argc != 3 + shaped) {
    std::fprintf(stderr, "usage: corpus_writer [--shaped] FOLDER N\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1 + shaped];
  std::filesystem::create_directories(folder);
  const size_t count = std::stoul(argv[2 + shaped]);
  for (size_t i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "module_%05zu.txt", i);
    std::ofstream(folder / name, std::ios::binary)
        << (shaped ? bench::shapedModule(i) : bench::corpusModule(i));
  }
  return 0;
}
