// The entry texts of a described configuration.
#include "reader/writer/configuration.h"

#include <cstdio>
#include <unordered_set>

namespace cfpack {
namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr char kModuleClassId[] = "0fe48980-252d-11d6-a3c7-0050bae0a776";
constexpr char kInterfaceClassId[] = "39bddf6a-0c3c-452b-921c-d99cfa1c2f1b";

std::string utf8(platform::TextView text) { return platform::utf16ToUtf8(text); }

template <class Object>
std::string idList(const char* classId, const std::vector<Object>& objects) {
  std::string line = "{";
  line += classId;
  line += "," + std::to_string(objects.size());
  for (const Object& object : objects)
    line += "," + utf8(object.id);
  return line + "},\r\n";
}

}  // namespace

platform::Text makeId(uint32_t seed) {
  uint32_t state = seed * 2654435761u + 0x9e3779b9u;
  auto next = [&state]() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  char id[37];
  std::snprintf(id, sizeof id, "%08x-%04x-%04x-%04x-%04x%08x", next(), next() & 0xFFFF,
                next() & 0xFFFF, next() & 0xFFFF, next() & 0xFFFF, next());
  return platform::widen(id);
}

std::string rootText(const Configuration& configuration) {
  return std::string(kBom) + "{2," + utf8(configuration.metadataId) + ",}\r\n";
}

std::string metadataText(const Configuration& configuration) {
  std::string text = std::string(kBom) + "{3,\r\n{" + utf8(configuration.metadataId) + "},\r\n";
  text += idList(kModuleClassId, configuration.modules);
  text += idList(kInterfaceClassId, configuration.interfaces);
  return text + "}\r\n";
}

std::string infoText(platform::TextView id, platform::TextView name) {
  return std::string(kBom) + "{1,\r\n{0,\r\n{" + utf8(id) + "},\r\n{0,\"" + utf8(name) +
         "\",1},\r\n}\r\n";
}

std::string callsText(const Configuration& configuration, const ConfigInterface& interfaceSpec) {
  std::string text = std::string(kBom) + "{4,\r\n";
  for (const ConfigCall& call : interfaceSpec.calls) {
    text += "{\"" + utf8(call.procedure) + "\"," + utf8(configuration.modules[call.module].id) +
            "},\r\n";
  }
  return text + "}\r\n";
}

std::string moduleContainer(const std::string& source, std::optional<uint32_t> entryCount) {
  CfWriter nested;
  nested.addStoredEntry(u"info", std::string(kBom) + "{3,1,0,\"\",0}");
  nested.addStoredEntry(u"text", source);
  nested.overrideEntryCount = entryCount.has_value();
  nested.entryCount = entryCount.value_or(0);
  return nested.build().bytes;
}

std::vector<std::pair<platform::Text, std::string>> configurationEntries(
    const Configuration& configuration) {
  std::vector<std::pair<platform::Text, std::string>> entries;
  entries.emplace_back(u"root", rootText(configuration));
  entries.emplace_back(configuration.metadataId, metadataText(configuration));
  std::unordered_set<platform::TextView> added;
  for (const ConfigModule& module : configuration.modules) {
    if (!added.insert(module.id).second)
      continue;
    entries.emplace_back(module.id, infoText(module.id, module.name));
    if (module.source)
      entries.emplace_back(module.id + u".0",
                           moduleContainer(*module.source, configuration.moduleEntryCount));
  }
  for (const ConfigInterface& interfaceSpec : configuration.interfaces) {
    if (!added.insert(interfaceSpec.id).second)
      continue;
    entries.emplace_back(interfaceSpec.id, infoText(interfaceSpec.id, interfaceSpec.name));
    entries.emplace_back(interfaceSpec.id + u".0", callsText(configuration, interfaceSpec));
  }
  return entries;
}

void addConfiguration(CfWriter& writer, const Configuration& configuration) {
  for (const auto& [name, text] : configurationEntries(configuration))
    writer.addEntry(name, text);
}

}  // namespace cfpack
