// The texts a configuration's container yields as modules, read into memory for tools that work on
// the whole configuration: every common module's source and every calling interface's call file,
// named as tarvik names the files it writes.
#pragma once

#include <string>
#include <vector>

#include "platform/error_text.h"
#include "platform/text.h"
#include "reader/output_files.h"
#include "reader/output_writer.h"

namespace tarvik {

/// Each text's fileName is "ОбщийМодуль.<name>.Модуль.txt" or "Интерфейс.<name>.Модуль.txt", the
/// name cleaned and made distinct as in tarvik's output folder; its bytes are a common module's
/// source exactly as stored (UTF-8, usually with a byte-order mark), or an interface's calls as
/// tarvik writes them.
struct ConfigurationModules {
  std::vector<ModuleText> commonModules;  ///< In the order of the configuration's list.
  std::vector<ModuleText> interfaces;     ///< Interfaces with at least one call, in list order.
  /// The common modules whose sources could not be read; the others are still there.
  std::vector<UnreadModule> unread;
};

/// Reads the container at `cfPath` as tarvik --modules does, its entries counted by the table;
/// false with the message in `error` when the container cannot be read at all (the messages of
/// tarvik's read).
bool readConfigurationModules(platform::TextView cfPath, ConfigurationModules& modules,
                              platform::ErrorText& error);

}  // namespace tarvik
