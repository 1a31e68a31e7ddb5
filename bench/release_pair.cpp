// The releases: the generated configuration's modules under a copyright header.
#include "bench/release_pair.h"

#include <string>

namespace bench {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

ConfigurationModule releaseModule(size_t number, int release) {
  ConfigurationModule module = configurationModule(number);
  // The modules that change only in a blank line keep their year.
  const int year = 2023 + (number % 50 == 27 ? 1 : release);
  const std::string header =
      "// Copyright (c) " + std::to_string(year) + " Поставщик. Все права защищены.\r\n\r\n";
  const size_t start = module.text.rfind(kByteOrderMark, 0) == 0 ? sizeof kByteOrderMark - 1 : 0;
  module.text.insert(start, header);
  if (release == 1)
    return module;
  switch (number % 50) {
  case 7:
    module.text += "\r\nПроцедура НоваяВРелизе() Экспорт\r\nКонецПроцедуры\r\n";
    break;
  case 17:
    module.text += "\r\n// Конец модуля\r\n";
    break;
  case 27:
    module.text.insert(module.text.find("\r\n\r\n"), "\r\n");
    break;
  }
  return module;
}

}  // namespace bench
