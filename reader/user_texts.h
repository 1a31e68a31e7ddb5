// The texts the user sees when a read and write finishes, shared by the dialog and the command.
#pragma once

#include "platform/text.h"
#include "reader/cf_reader.h"
#include "reader/output_writer.h"

namespace tarvik {

inline constexpr platform::TextView kNoCfFileText = u"Не выбран cf файл!";
inline constexpr platform::TextView kNoOutputDirText = u"Не указан каталог выгрузки!";
inline constexpr platform::TextView kReadFailedCaption = u"Ошибка чтения cf файла";
inline constexpr platform::TextView kWriteFailedCaption = u"Ошибка записи результатов";
inline constexpr platform::TextView kSummaryCaption = u"Выгрузка завершена";

/// The summary with the counts of a successful read and of its files written, the count of module
/// files when they were written, and a line for each file that got a name other than its own.
platform::Text summaryText(const CfReader& reader, const OutputWriter& written);

}  // namespace tarvik
