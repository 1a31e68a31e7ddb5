// Writes the seed containers of the container fuzz target: one small configuration laid out on
// whole pages and on short chained pages.
#include <cstdio>
#include <string>

#include "tools/cf_writer.h"
#include "tools/configuration.h"

namespace {

// Builds one fixed configuration and writes it twice, with page sizes 0 and 64, so that both seeds
// hold the same content in different page layouts. The ids are made from distinct fixed numbers,
// and the second interface has no calls, which puts an empty list into the seeds. main stops at
// the first container that cannot be written.
cfpack::Configuration seedConfiguration() {
  cfpack::Configuration configuration;
  configuration.metadataId = cfpack::makeId(1);
  configuration.modules = {{cfpack::makeId(10), u"ОбщегоНазначения"},
                           {cfpack::makeId(11), u"Печать"}};
  configuration.interfaces = {
      {cfpack::makeId(20), u"Основной", {{0, u"Сообщить"}, {1, u"Напечатать"}}},
      {cfpack::makeId(21), u"Пустой", {}}};
  return configuration;
}

bool writeContainer(const std::string& path, uint32_t pageSize) {
  cfpack::CfWriter writer;
  // Both layouts get the same size, so the tables are split into pages just as the data is.
  writer.defaultLayout.pageSize = pageSize;
  writer.tableLayout.pageSize = pageSize;
  cfpack::addConfiguration(writer, seedConfiguration());
  const std::string bytes = writer.build().bytes;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result counts too, because buffered bytes may fail to reach the disk only then.
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong call exits with 2 and a failed write with 1. The folder must already exist, since
  // fopen does not create it.
  if (argc != 2) {
    std::fprintf(stderr, "usage: container_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  if (!writeContainer(folder + "/whole_pages.cf", 0) ||
      !writeContainer(folder + "/short_pages.cf", 64)) {
    std::fprintf(stderr, "container_seeds: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
