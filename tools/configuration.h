// A configuration described by its common modules, interfaces and calls, turned into the
// entries a container holds for it: "root", the metadata text, info entries and ".0" entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tools/cf_writer.h"

namespace cfpack {

struct ConfigModule {
  platform::Text id;
  platform::Text name;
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
};

/// An identifier in the 8-4-4-4-12 form, derived from `seed` so generated containers repeat.
platform::Text makeId(uint32_t seed);

/// Texts of the entries, each starting with the UTF-8 byte-order mark and using CR LF.
std::string rootText(const Configuration& configuration);
std::string metadataText(const Configuration& configuration);
std::string infoText(platform::TextView id, platform::TextView name);
std::string callsText(const Configuration& configuration, const ConfigInterface& interfaceSpec);

/// Adds every entry of the configuration, in the order root, metadata, modules, interfaces.
void addConfiguration(CfWriter& writer, const Configuration& configuration);

}  // namespace cfpack
