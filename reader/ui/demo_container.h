// A small configuration with Cyrillic names, written as a container for the dialog's driver and
// its screenshots.
#pragma once

#include <filesystem>

#include "reader/writer/configuration.h"

namespace tarvik::ui {

/// Two common modules and two interfaces; "Главный" makes three calls into both modules,
/// "Пустой" none.
cfpack::Configuration callingConfiguration();

/// Writes the container of `configuration` to `path`.
void writeContainer(const std::filesystem::path& path, const cfpack::Configuration& configuration);

}  // namespace tarvik::ui
