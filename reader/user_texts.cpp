// The summary shown after a successful run.
#include "reader/user_texts.h"

#include "platform/format.h"

namespace tarvik {

platform::Text summaryText(const CfReader& reader) {
  return platform::formatText(
      u"Выгрузка завершена!\n\nВ конфигурации обнаружено:\n  Общих модулей - %d.\n  "
      u"Интерфейсов - %d.\n  Вызовов процедур общих модулей из интерфейсов - %d.\n\nСоздано "
      u"файлов: %d.",
      {reader.moduleCount(), reader.interfaceCount(), reader.callCount(), reader.filesCreated()});
}

}  // namespace tarvik
