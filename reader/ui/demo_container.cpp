// The driver's configuration and its container file.
#include "reader/ui/demo_container.h"

#include <fstream>

#include "reader/writer/cf_writer.h"

namespace tarvik::ui {

// Builds a fixed sample configuration and packs configurations into container files through
// CfWriter. Each object has its own makeId number, 1 to 5.
cfpack::Configuration callingConfiguration() {
  cfpack::Configuration configuration;
  configuration.metadataId = cfpack::makeId(1);
  configuration.modules = {{cfpack::makeId(2), u"ОбщийМодуль"}, {cfpack::makeId(3), u"Сервис"}};
  configuration.interfaces = {
      {cfpack::makeId(4), u"Главный", {{0, u"Открыть"}, {1, u"Проверить"}, {0, u"Закрыть"}}},
      {cfpack::makeId(5), u"Пустой", {}}};
  return configuration;
}

void writeContainer(const std::filesystem::path& path, const cfpack::Configuration& configuration) {
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, configuration);
  // Binary mode keeps Windows from expanding line feeds, which would shift the addresses stored in
  // the container.
  std::ofstream(path, std::ios::binary) << writer.build().bytes;
}

}  // namespace tarvik::ui
