// A configuration described by its common modules (with their sources), interfaces and calls,
// turned into the entries a container holds for it: "root", the metadata text, info entries and
// ".0" entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "reader/writer/cf_writer.h"

namespace cfpack {

struct ConfigModule {
  platform::Text id;
  platform::Text name;
  /// The module's source, UTF-8; a module without one has no ".0" entry.
  std::optional<std::string> source;
};

/// A call of `procedure` in the common module at position `module` of the module list.
struct ConfigCall {
  uint32_t module = 0;
  platform::Text procedure;
};

struct ConfigInterface {
  platform::Text id;
  platform::Text name;
  std::vector<ConfigCall> calls;
};

struct Configuration {
  platform::Text metadataId;
  std::vector<ConfigModule> modules;
  std::vector<ConfigInterface> interfaces;
  /// The entry count each module's nested container carries in its file header; unset, the
  /// number of its entries (2). Real ones carry 0 or 1.
  std::optional<uint32_t> moduleEntryCount;
};

/// An identifier in the 8-4-4-4-12 form, derived from `seed` so generated containers repeat.
platform::Text makeId(uint32_t seed);

/// Texts of the entries, each starting with the UTF-8 byte-order mark and using CR LF.
std::string rootText(const Configuration& configuration);
std::string metadataText(const Configuration& configuration);
std::string infoText(platform::TextView id, platform::TextView name);
std::string callsText(const Configuration& configuration, const ConfigInterface& interfaceSpec);
/// The nested container a common module's ".0" entry holds: "info" and "text" (the source),
/// both stored as they are, with `entryCount` in its file header when given.
std::string moduleContainer(const std::string& source,
                            std::optional<uint32_t> entryCount = std::nullopt);

/// The name and text of every entry of the configuration: root, metadata, each module's info
/// and ".0" (if it has a source), each interface's info and ".0"; an object listed more than
/// once (by the same id) has its entries once.
std::vector<std::pair<platform::Text, std::string>> configurationEntries(
    const Configuration& configuration);

/// Adds every entry of configurationEntries, deflated.
void addConfiguration(CfWriter& writer, const Configuration& configuration);

}  // namespace cfpack
