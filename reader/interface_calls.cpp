// Extracting the calls of one interface.
#include "reader/interface_calls.h"

#include "reader/line_reader.h"

namespace tarvik {
namespace {

std::vector<platform::TextView> idsOf(const std::vector<ObjectRef>& modules) {
  std::vector<platform::TextView> ids;
  ids.reserve(modules.size());
  for (const ObjectRef& module : modules)
    ids.push_back(module.id);
  return ids;
}

}  // namespace

CallExtractor::CallExtractor(const std::vector<ObjectRef>& modules)
    : modules_(modules), matcher_(idsOf(modules)) {}

void CallExtractor::extract(std::string_view text, uint32_t interfaceIndex,
                            std::vector<InterfaceCall>& calls) {
  LineReader reader(text);
  while (reader.readLine()) {
    const platform::TextView line = reader.line();
    // The quoted text is searched from the start of the line, not from the identifier.
    const size_t open = line.find(u'"');
    const size_t close = open == line.npos ? line.npos : line.find(u'"', open + 1);
    if (close == line.npos)
      continue;
    const platform::TextView procedure = line.substr(open + 1, close - open - 1);
    matcher_.findIn(line, found_);
    for (const uint32_t module : found_) {
      platform::Text callText = modules_[module].name;
      callText.push_back(u'.');
      callText.append(procedure);
      calls.push_back({interfaceIndex, std::move(callText)});
    }
  }
}

}  // namespace tarvik
