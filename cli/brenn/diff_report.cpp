// Diff reports: both forms walk the module changes in order and count the same things.
#include "cli/brenn/diff_report.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/text.h"

namespace brenn::cli {
namespace {

using configuration::Change;
using configuration::DefinitionChange;
using configuration::ModuleChange;
using configuration::ModuleSummary;
using Json = nlohmann::ordered_json;

constexpr size_t kChangeCount = static_cast<size_t>(Change::Count);

/// How many modules and definitions took each change.
struct DiffCounts {
  std::array<int32_t, kChangeCount> modules{};
  std::array<int32_t, kChangeCount> definitions{};
};

std::string utf8(platform::TextView text) { return platform::utf16ToUtf8(text); }

// The two versions of one module change, either side possibly missing.
struct Sides {
  const ModuleSummary* before;
  const ModuleSummary* after;
  const ModuleSummary& present() const { return after ? *after : *before; }
};

Sides sidesOf(const std::vector<ModuleSummary>& before, const std::vector<ModuleSummary>& after,
              const ModuleChange& change) {
  return {change.before >= 0 ? &before[change.before] : nullptr,
          change.after >= 0 ? &after[change.after] : nullptr};
}

std::string where(const ModuleSummary& module, int32_t line) {
  return platform::printableText(module.file) + ":" + std::to_string(line) + ":";
}

// A module's name in a readable line: what it takes from a path may hold line ends.
std::string readableName(const ModuleSummary& module) {
  return platform::printableText(utf8(module.identity.name()));
}

DiffCounts countChanges(const configuration::VersionDiff& diff) {
  DiffCounts counts;
  for (const ModuleChange& module : diff.modules) {
    ++counts.modules[static_cast<size_t>(module.change)];
    for (const DefinitionChange& definition : module.definitions)
      ++counts.definitions[static_cast<size_t>(definition.change)];
  }
  return counts;
}

std::string countText(const std::array<int32_t, kChangeCount>& counts) {
  std::string out;
  for (size_t change = 0; change < kChangeCount; ++change) {
    if (counts[change] == 0)
      continue;
    out += (out.empty() ? "" : ", ") + std::to_string(counts[change]) + " " +
           configuration::changeWords(static_cast<Change>(change));
  }
  return out.empty() ? "none" : out;
}

void writeDefinitionLine(std::ostream& out, const Sides& sides, const DefinitionChange& change) {
  const std::string module = readableName(sides.present());
  if (change.change == Change::Removed) {
    const configuration::DefinitionSummary& old = sides.before->definitions[change.before];
    out << where(*sides.before, old.line) << " removed: " << module << "." << utf8(old.name)
        << "\n";
    return;
  }
  const configuration::DefinitionSummary& now = sides.after->definitions[change.after];
  out << where(*sides.after, now.line) << " " << configuration::changeWords(change.change) << ": "
      << module << "." << utf8(now.name);
  if (change.change == Change::Renamed) {
    const configuration::DefinitionSummary& old = sides.before->definitions[change.before];
    out << " from " << utf8(old.name) << " (" << where(*sides.before, old.line) << ")";
  }
  out << "\n";
}

void writeBlockLine(std::ostream& out, const Sides& sides, const char* block, Change change,
                    const configuration::BlockSummary& now,
                    const configuration::BlockSummary& old) {
  if (change == Change::Unchanged)
    return;
  const bool onOldSide = change == Change::Removed;
  const ModuleSummary& module = onOldSide ? *sides.before : *sides.after;
  out << where(module, onOldSide ? old.line : now.line) << " " << block << " block "
      << configuration::changeWords(change) << ": " << readableName(module) << "\n";
}

void writeModuleText(std::ostream& out, const Sides& sides, const ModuleChange& change) {
  if (change.change == Change::Unchanged)
    return;
  const ModuleSummary& module = sides.present();
  if (change.change == Change::Added || change.change == Change::Removed ||
      change.change == Change::Layout) {
    out << where(module, 1) << " module " << configuration::changeWords(change.change) << ": "
        << readableName(module) << "\n";
  }
  for (const DefinitionChange& definition : change.definitions) {
    if (definition.change != Change::Unchanged)
      writeDefinitionLine(out, sides, definition);
  }
  if (sides.before && sides.after) {
    writeBlockLine(out, sides, "start", change.startBlock, sides.after->startBlock,
                   sides.before->startBlock);
    writeBlockLine(out, sides, "end", change.endBlock, sides.after->endBlock,
                   sides.before->endBlock);
  }
}

Json placeJson(const ModuleSummary* module, const configuration::DefinitionSummary* definition) {
  if (!module)
    return Json();
  Json place = {{"file", module->file}};
  if (definition) {
    place["name"] = utf8(definition->name);
    place["line"] = definition->line;
  }
  return place;
}

void writeLine(std::ostream& out, const Json& record) {
  out << record.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

void writeModuleJson(std::ostream& out, const Sides& sides, const ModuleChange& change) {
  const std::string module = utf8(sides.present().identity.name());
  writeLine(out, Json{{"record", "module"},
                      {"change", configuration::changeCode(change.change)},
                      {"module", module},
                      {"old", placeJson(sides.before, nullptr)},
                      {"new", placeJson(sides.after, nullptr)}});
  for (const DefinitionChange& definition : change.definitions) {
    if (definition.change == Change::Unchanged)
      continue;
    writeLine(
        out,
        Json{
            {"record", "definition"},
            {"change", configuration::changeCode(definition.change)},
            {"module", module},
            {"old", placeJson(definition.before >= 0 ? sides.before : nullptr,
                              definition.before >= 0 ? &sides.before->definitions[definition.before]
                                                     : nullptr)},
            {"new", placeJson(definition.after >= 0 ? sides.after : nullptr,
                              definition.after >= 0 ? &sides.after->definitions[definition.after]
                                                    : nullptr)}});
  }
  const std::pair<const char*, Change> blocks[] = {{"start", change.startBlock},
                                                   {"end", change.endBlock}};
  for (const auto& [block, blockChange] : blocks) {
    if (blockChange != Change::Unchanged && sides.before && sides.after)
      writeLine(out, Json{{"record", "block"},
                          {"block", block},
                          {"change", configuration::changeCode(blockChange)},
                          {"module", module}});
  }
}

Json countsJson(const std::array<int32_t, kChangeCount>& counts) {
  Json object = Json::object();
  for (size_t change = 0; change < kChangeCount; ++change)
    object[configuration::changeCode(static_cast<Change>(change))] = counts[change];
  return object;
}

}  // namespace

void writeDiffText(std::ostream& out, const std::vector<ModuleSummary>& before,
                   const std::vector<ModuleSummary>& after,
                   const configuration::VersionDiff& diff) {
  for (const ModuleChange& change : diff.modules)
    writeModuleText(out, sidesOf(before, after, change), change);
  const DiffCounts counts = countChanges(diff);
  out << "diff: modules: " << countText(counts.modules)
      << "; definitions: " << countText(counts.definitions) << "\n";
}

void writeDiffJson(std::ostream& out, const std::vector<ModuleSummary>& before,
                   const std::vector<ModuleSummary>& after,
                   const configuration::VersionDiff& diff) {
  for (const ModuleChange& change : diff.modules) {
    if (change.change != Change::Unchanged)
      writeModuleJson(out, sidesOf(before, after, change), change);
  }
  const DiffCounts counts = countChanges(diff);
  writeLine(out, Json{{"record", "summary"},
                      {"same", diff.same()},
                      {"modules", countsJson(counts.modules)},
                      {"definitions", countsJson(counts.definitions)}});
}

}  // namespace brenn::cli
