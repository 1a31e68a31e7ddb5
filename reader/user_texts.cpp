// The summary shown after a successful run.
#include "reader/user_texts.h"

#include "platform/format.h"

namespace tarvik {

// Builds the summary in one string: the counts first, then the optional count of module files,
// then the renamed files.
platform::Text summaryText(const CfReader& reader, const OutputWriter& written) {
  platform::Text text = platform::formatText(
      u"Выгрузка завершена!\n\nВ конфигурации обнаружено:\n  Общих модулей - %d.\n  "
      u"Интерфейсов - %d.\n  Вызовов процедур общих модулей из интерфейсов - %d.\n\nСоздано "
      u"файлов: %d.",
      {reader.moduleCount(), reader.interfaceCount(), reader.callCount(), written.filesCreated()});
  // The text starts with a space because it continues the last line of the counts.
  if (written.wroteModuleFiles())
    text += platform::formatText(u" Файлов общих модулей: %d.", {written.moduleFilesCreated()});
  // Each entry brings its own leading line break, so an empty list adds nothing.
  for (const RenamedFile& renamed : written.renamedFiles())
    text += platform::formatText(
        u"\n%s записан в файл %s, так как имя его файла совпало с именем другого.",
        {renamed.object, renamed.fileName});
  return text;
}

}  // namespace tarvik
