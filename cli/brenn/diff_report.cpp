// Diff reports: both forms walk the module changes and count the same things; the readable one
// lists them by kind, strongest first, and folds the kinds a reviewer need not read.
#include "cli/brenn/diff_report.h"

#include <array>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "configuration/answers/definition_patch.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

using configuration::Change;
using configuration::DefinitionChange;
using configuration::DefinitionSummary;
using configuration::ModuleChange;
using configuration::ModulePart;
using configuration::ModuleSummary;
using Json = nlohmann::ordered_json;

// Sizes the count arrays and bounds the loops over kinds, so Count must stay the last enumerator
// and the kinds must run from 0 without gaps: their values are used directly as array indexes.
constexpr size_t kChangeCount = static_cast<size_t>(Change::Count);

/// The order in which the readable report lists modules: what breaks callers first, then what
/// only moves code about, then, where asked for, what changes no code.
constexpr Change kListingOrder[] = {Change::Changed, Change::Removed, Change::Added,
                                    Change::Renamed, Change::Moved,   Change::Comments,
                                    Change::Layout};

/// The kinds listed whatever --show says.
constexpr uint32_t kAlwaysShown =
    1u << static_cast<int>(Change::Changed) | 1u << static_cast<int>(Change::Removed) |
    1u << static_cast<int>(Change::Added) | 1u << static_cast<int>(Change::Renamed) |
    1u << static_cast<int>(Change::Moved);

/// The --show word of each kind that can be folded, by Change.
const char* showWord(Change change) {
  // Null for a kind that cannot be folded. writeDiffText streams the word only for Comments and
  // Layout, since streaming a null char pointer is undefined.
  return change == Change::Comments ? "comments" : change == Change::Layout ? "layout" : nullptr;
}

/// How many modules and definitions took each change.
struct DiffCounts {
  // Indexed by Change and zeroed at the start, because countChanges only increments. Unchanged
  // modules have their own slot too.
  std::array<int32_t, kChangeCount> modules{};
  std::array<int32_t, kChangeCount> definitions{};
};

std::string utf8(platform::TextView text) { return platform::utf16ToUtf8(text); }

// The two versions of one module change, either side possibly missing.
struct Sides {
  // Borrowed pointers into the caller's summary vectors, null where the module is not in that
  // version. At least one must be set, since present() falls back to `before` without a check.
  const ModuleSummary* before;
  const ModuleSummary* after;
  // Prefers the new version, so a module is named as it is now; only a removed one is named from
  // the old side.
  const ModuleSummary& present() const { return after ? *after : *before; }
  const DefinitionSummary* old(const DefinitionChange& change) const {
    // The index is into the old module's own definitions. A non-negative one is followed without
    // checking `before`, so it must come only with a module that has an old side.
    return change.before >= 0 ? &before->definitions[change.before] : nullptr;
  }
  const DefinitionSummary* now(const DefinitionChange& change) const {
    return change.after >= 0 ? &after->definitions[change.after] : nullptr;
  }
};

Sides sidesOf(const std::vector<ModuleSummary>& before, const std::vector<ModuleSummary>& after,
              const ModuleChange& change) {
  // A negative index means that the version lacks the module. The addresses point into the
  // vectors, which must therefore not be resized or destroyed while a Sides is in use.
  return {change.before >= 0 ? &before[change.before] : nullptr,
          change.after >= 0 ? &after[change.after] : nullptr};
}

// A path that is no UTF-8, or that holds a line end, is shown as xref shows it.
std::string where(const ModuleSummary& module, int32_t line) {
  return platform::printableText(module.file) + ":" + std::to_string(line) + ":";
}

// The module's name as the readable report shows it, which its path may make of anything.
std::string shownName(const ModuleSummary& module) {
  return platform::printableText(utf8(module.identity.name()));
}

DiffCounts countChanges(const configuration::VersionDiff& diff) {
  DiffCounts counts;
  for (const ModuleChange& module : diff.modules) {
    ++counts.modules[static_cast<size_t>(module.change)];
    // Counts definitions of every module, whatever the module's own change, so the summary's
    // definition totals also include unchanged ones.
    for (const DefinitionChange& definition : module.definitions)
      ++counts.definitions[static_cast<size_t>(definition.change)];
  }
  return counts;
}

std::string countText(const std::array<int32_t, kChangeCount>& counts) {
  std::string out;
  for (size_t change = 0; change < kChangeCount; ++change) {
    // Kinds with no count are left out, and the rest follow the numeric order of Change, not the
    // listing order. Counts of 2 and 1 for two kinds give "2 <words>, 1 <words>"; all zeros give
    // "none".
    if (counts[change] == 0)
      continue;
    out += (out.empty() ? "" : ", ") + std::to_string(counts[change]) + " " +
           configuration::changeWords(static_cast<Change>(change));
  }
  return out.empty() ? "none" : out;
}

bool isExport(const Sides& sides, const DefinitionChange& change) {
  const DefinitionSummary* old = sides.old(change);
  const DefinitionSummary* now = sides.now(change);
  // An export on either side is enough, so a definition that has just lost its export is still
  // marked, as is one that has just gained it. The null checks cover added and removed
  // definitions.
  return (old && old->isExport) || (now && now->isExport);
}

// " [export]" and the signature's changes, what the callers of the definition must heed.
std::string marks(const Sides& sides, const DefinitionChange& change) {
  std::string out = isExport(sides, change) ? " [export]" : "";
  // The first difference opens the parenthesis and the return closes it under the same condition,
  // so differences a and b give " (signature: a, b)" and none give nothing.
  for (size_t i = 0; i < change.signature.size(); ++i)
    out += (i == 0 ? " (signature: " : ", ") + configuration::signatureWords(change.signature[i]);
  return out + (change.signature.empty() ? "" : ")");
}

class TextWriter {
 public:
  // The options can only add kinds to those always shown, never hide one. The writer keeps a
  // reference to the stream, which must outlive it.
  TextWriter(std::ostream& out, const DiffReportOptions& options)
      : out_(out), shown_(options.shownChanges | kAlwaysShown), patch_(options.patch) {}

  // Each kind has one bit at the position of its value: a kind of value 3 is tested with 1 << 3 =
  // 8. This holds while the values stay below 32.
  bool shows(Change change) const { return shown_ & (1u << static_cast<int>(change)); }

  void writeModule(const Sides& sides, const ModuleChange& change) const {
    const ModuleSummary& module = sides.present();
    out_ << where(module, 1) << " module " << configuration::changeWords(change.change) << ": "
         << shownName(module) << partsText(change) << "\n";
    for (const DefinitionChange& definition : change.definitions) {
      // Unchanged is tested apart from the mask, so a definition without changes stays unlisted
      // even if its bit were set in shownChanges.
      if (definition.change != Change::Unchanged && shows(definition.change))
        writeDefinition(sides, definition);
    }
    // Both sides are dereferenced for their blocks, so a module that was added or removed gets no
    // block lines. The new block is passed before the old one.
    if (sides.before && sides.after) {
      writeBlock(sides, "start", change.part(ModulePart::StartBlock), sides.after->startBlock,
                 sides.before->startBlock);
      writeBlock(sides, "end", change.part(ModulePart::EndBlock), sides.after->endBlock,
                 sides.before->endBlock);
    }
  }

 private:
  // " (definitions: code changed; header comment: comments only)": the parts that changed.
  static std::string partsText(const ModuleChange& change) {
    // Stays empty until the first part that changed, which opens the parenthesis; later ones are
    // joined by "; ". The last line closes it only if something was written.
    std::string out;
    for (size_t part = 0; part < configuration::kModulePartCount; ++part) {
      if (change.parts[part] == Change::Unchanged)
        continue;
      out += (out.empty() ? " (" : "; ") +
             std::string(configuration::partWords(static_cast<ModulePart>(part))) + ": " +
             configuration::changeWords(change.parts[part]);
    }
    // The note makes sense only where two versions were compared, so added and removed modules do
    // not carry it. It may be the only item, hence its own choice of opening.
    if (!change.splitKnown && change.before >= 0 && change.after >= 0)
      out += std::string(out.empty() ? " (" : "; ") +
             "comments not told from code: saved lines without split digests";
    return out.empty() ? out : out + ")";
  }

  void writeDefinition(const Sides& sides, const DefinitionChange& change) const {
    const std::string module = shownName(sides.present());
    const DefinitionSummary* old = sides.old(change);
    const DefinitionSummary* now = sides.now(change);
    // Without a new side the line must take its place and name from the old version, and must
    // return here because everything below dereferences `now`.
    if (!now) {
      out_ << where(*sides.before, old->line) << " removed: " << module << "." << utf8(old->name)
           << marks(sides, change) << "\n";
      return;
    }
    out_ << where(*sides.after, now->line) << " " << configuration::changeWords(change.change)
         << ": " << module << "." << utf8(now->name) << marks(sides, change);
    // A rename takes precedence over a move: a definition that did both shows its old name with
    // the old file and line, which already tells where it was. One that only moved needs just the
    // old line.
    if (old && change.renamed)
      out_ << " from " << utf8(old->name) << " (" << where(*sides.before, old->line) << ")";
    else if (old && change.moved)
      out_ << " from line " << old->line;
    out_ << "\n";
    // Tests the content, not the overall change, so a renamed definition whose content also
    // changed gets its patch too. The line end is written first so that the patch starts on its
    // own line.
    if (patch_ && old && change.content == Change::Changed)
      out_ << configuration::definitionPatch(*sides.before, *old, *sides.after, *now);
  }

  void writeBlock(const Sides& sides, const char* block, Change change,
                  const configuration::BlockSummary& now,
                  const configuration::BlockSummary& old) const {
    if (change == Change::Unchanged || !shows(change))
      return;
    // A removed block has a place only in the old version, so file and line must both come from
    // there; mixing the sides would point at a line of the wrong text.
    const bool onOldSide = change == Change::Removed;
    const ModuleSummary& module = onOldSide ? *sides.before : *sides.after;
    out_ << where(module, onOldSide ? old.line : now.line) << " " << block << " block "
         << configuration::changeWords(change) << ": " << shownName(module) << "\n";
  }

  std::ostream& out_;
  // Bits by Change, fixed for the writer's life, so every module of one report is filtered alike.
  const uint32_t shown_;
  const bool patch_;
};

// A missing side becomes JSON null, not an empty object. Without a definition the place holds the
// file alone; a definition needs its module, as the null check comes first.
Json placeJson(const ModuleSummary* module, const DefinitionSummary* definition) {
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
  // An indent of -1 keeps each record on one line, as JSON Lines needs, and non-ASCII letters are
  // written unescaped. The replace handler puts U+FFFD for bytes that are not UTF-8, such as in a
  // path, where the default would throw.
  out << record.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

Json partsJson(const ModuleChange& change) {
  Json parts = Json::object();
  // Writes every part, unchanged ones included, unlike partsText, so a reader finds the same keys
  // in each record.
  for (size_t part = 0; part < configuration::kModulePartCount; ++part)
    parts[configuration::partCode(static_cast<ModulePart>(part))] =
        configuration::changeCode(change.parts[part]);
  return parts;
}

Json definitionJson(const Sides& sides, const std::string& module,
                    const DefinitionChange& definition) {
  // The module is passed to placeJson only if the definition itself has that side. A definition
  // added to a module present in both versions would otherwise get an "old" place holding just the
  // file, instead of null.
  Json record = {
      {"record", "definition"},
      {"change", configuration::changeCode(definition.change)},
      {"module", module},
      {"old", placeJson(definition.before >= 0 ? sides.before : nullptr, sides.old(definition))},
      {"new", placeJson(definition.after >= 0 ? sides.after : nullptr, sides.now(definition))},
      {"export", isExport(sides, definition)}};
  // These fields compare two versions of one definition, so records of added and removed
  // definitions lack them.
  if (definition.before >= 0 && definition.after >= 0) {
    record["content"] = configuration::changeCode(definition.content);
    record["renamed"] = definition.renamed;
    record["moved"] = definition.moved;
    // Made an array explicitly, so that a signature without differences is written as [] and not
    // as null.
    Json signature = Json::array();
    for (const configuration::SignatureDifference& difference : definition.signature)
      signature.push_back(configuration::signatureWords(difference));
    record["signature"] = std::move(signature);
  }
  return record;
}

void writeModuleJson(std::ostream& out, const Sides& sides, const ModuleChange& change) {
  // Not passed through printableText as in the readable report: the JSON writer escapes control
  // characters itself.
  const std::string module = utf8(sides.present().identity.name());
  Json record = {{"record", "module"},
                 {"change", configuration::changeCode(change.change)},
                 {"module", module},
                 {"old", placeJson(sides.before, nullptr)},
                 {"new", placeJson(sides.after, nullptr)}};
  if (sides.before && sides.after) {
    record["parts"] = partsJson(change);
    record["splitDigests"] = change.splitKnown;
  }
  // The module's record goes out before those of its definitions and blocks, so a reader going
  // line by line meets the module first.
  writeLine(out, record);
  for (const DefinitionChange& definition : change.definitions) {
    // shownChanges is not consulted here: kinds that the readable report folds are written as
    // well.
    if (definition.change != Change::Unchanged)
      writeLine(out, definitionJson(sides, module, definition));
  }
  const std::pair<const char*, Change> blocks[] = {{"start", change.part(ModulePart::StartBlock)},
                                                   {"end", change.part(ModulePart::EndBlock)}};
  for (const auto& [block, blockChange] : blocks) {
    // As in the readable report, blocks are told only for a module that both versions have.
    if (blockChange != Change::Unchanged && sides.before && sides.after)
      writeLine(out, Json{{"record", "block"},
                          {"block", block},
                          {"change", configuration::changeCode(blockChange)},
                          {"module", module}});
  }
}

// The definition a broken caller's change is of, on the side that names it as callers did.
struct BrokenTarget {
  // The sides are held by value, but their pointers and `change` refer to the summaries and the
  // diff, which must outlive this.
  Sides sides;
  const DefinitionChange* change;
  // Dereferences the old side unchecked: the change must be of a definition that the old version
  // had, which one with callers to break is.
  const DefinitionSummary& old() const { return *sides.old(*change); }
};

BrokenTarget brokenTarget(const std::vector<ModuleSummary>& before,
                          const std::vector<ModuleSummary>& after,
                          const configuration::VersionDiff& diff,
                          const configuration::BrokenCallers& broken) {
  // `broken.module` and `broken.definition` index the diff's own lists of changes, not the
  // summaries; sidesOf then leads from the change to the summaries.
  const ModuleChange& module = diff.modules[broken.module];
  return {sidesOf(before, after, module), &module.definitions[broken.definition]};
}

// The definition holding a call, or the module's code outside any, as xref names it.
std::string callerName(const ModuleSummary& module, const configuration::CallSummary& call) {
  const std::string name = shownName(module);
  // A negative index marks a call made outside any definition, so it must be tested before it is
  // used as a subscript.
  return call.definition >= 0 ? name + "." + utf8(module.definitions[call.definition].name)
                              : name + " (outside definitions)";
}

void writeBrokenCallersText(std::ostream& out, const std::vector<ModuleSummary>& before,
                            const std::vector<ModuleSummary>& after,
                            const configuration::VersionDiff& diff,
                            const DiffReportOptions& options) {
  // Needs both options.brokenCallers and options.xref; writeDiffText checks only the first before
  // calling, so the two must be set together.
  for (const configuration::BrokenCallers& broken : *options.brokenCallers) {
    const BrokenTarget target = brokenTarget(before, after, diff, broken);
    const size_t count = broken.calls.size();
    // Place and definition name come from the old version, since callers still use that name even
    // when the definition was renamed or removed.
    out << where(*target.sides.before, target.old().line) << " "
        << configuration::changeWords(target.change->change) << ": "
        << shownName(target.sides.present()) << "." << utf8(target.old().name)
        << marks(target.sides, *target.change) << ", breaks " << count
        << (count == 1 ? " caller" : " callers") << "\n";
    for (int32_t index : broken.calls) {
      // Follows two indexes: an entry 7 in broken.calls is xref->calls[7], and if that holds
      // module 2 and call 5, the call is after[2].calls[5]. The cross-reference must therefore be
      // built over this same `after`, in the same order.
      const configuration::ResolvedCall& call = options.xref->calls[index];
      const ModuleSummary& module = after[call.module];
      const configuration::CallSummary& summary = module.calls[call.call];
      out << where(module, summary.line) << "   called by " << callerName(module, summary) << "\n";
    }
  }
}

void writeBrokenCallersJson(std::ostream& out, const std::vector<ModuleSummary>& before,
                            const std::vector<ModuleSummary>& after,
                            const configuration::VersionDiff& diff,
                            const DiffReportOptions& options) {
  for (const configuration::BrokenCallers& broken : *options.brokenCallers) {
    const BrokenTarget target = brokenTarget(before, after, diff, broken);
    // Writes one record per caller and repeats the change in each, so three callers give three
    // records and a change without calls gives none.
    for (int32_t index : broken.calls) {
      const configuration::ResolvedCall& call = options.xref->calls[index];
      const ModuleSummary& module = after[call.module];
      const configuration::CallSummary& summary = module.calls[call.call];
      Json caller = {{"file", module.file},
                     {"line", summary.line},
                     {"module", utf8(module.identity.name())},
                     {"definition", summary.definition >= 0
                                        ? Json(utf8(module.definitions[summary.definition].name))
                                        : Json()}};
      writeLine(out, Json{{"record", "caller"},
                          {"change", configuration::changeCode(target.change->change)},
                          {"module", utf8(target.sides.present().identity.name())},
                          {"old", placeJson(target.sides.before, &target.old())},
                          {"caller", std::move(caller)}});
    }
  }
}

// The summary's counts in the order its keys were first written, the later kinds after them.
constexpr Change kCountOrder[] = {Change::Unchanged, Change::Layout,  Change::Changed,
                                  Change::Added,     Change::Removed, Change::Renamed,
                                  Change::Comments,  Change::Moved};
// Stops the build when a kind is added to Change but not to the list above, which would drop it
// from the summary. It compares sizes only, so a kind listed twice in place of another passes.
static_assert(std::size(kCountOrder) == kChangeCount);

Json countsJson(const std::array<int32_t, kChangeCount>& counts) {
  Json object = Json::object();
  // Zero counts are written too, unlike in countText, and the ordered JSON type keeps the keys in
  // the order of kCountOrder.
  for (Change change : kCountOrder)
    object[configuration::changeCode(change)] = counts[static_cast<size_t>(change)];
  return object;
}

}  // namespace

void writeDiffText(std::ostream& out, const std::vector<ModuleSummary>& before,
                   const std::vector<ModuleSummary>& after, const configuration::VersionDiff& diff,
                   const DiffReportOptions& options) {
  const TextWriter writer(out, options);
  const DiffCounts counts = countChanges(diff);
  for (Change folded : {Change::Comments, Change::Layout}) {
    const int32_t count = counts.modules[static_cast<size_t>(folded)];
    // Counts a folded kind only when its modules are not listed below, so no module is told twice.
    // The count is of modules whose overall change is this kind, not of folded definitions inside
    // changed modules.
    if (count > 0 && !writer.shows(folded))
      out << count << (count == 1 ? " module: " : " modules: ")
          << configuration::changeWords(folded) << " (--show=" << showWord(folded)
          << " lists them)\n";
  }
  // One pass over the modules per kind groups them by kind while keeping the diff's order within
  // each. Unchanged is not in kListingOrder, so such modules appear only in the final counts.
  for (Change listed : kListingOrder) {
    if (!writer.shows(listed))
      continue;
    for (const ModuleChange& change : diff.modules) {
      if (change.change == listed)
        writer.writeModule(sidesOf(before, after, change), change);
    }
  }
  if (options.brokenCallers)
    writeBrokenCallersText(out, before, after, diff, options);
  // The totals cover the whole diff, including kinds that were folded or not listed, so they do
  // not depend on the options.
  out << "diff: modules: " << countText(counts.modules)
      << "; definitions: " << countText(counts.definitions) << "\n";
}

void writeDiffJson(std::ostream& out, const std::vector<ModuleSummary>& before,
                   const std::vector<ModuleSummary>& after, const configuration::VersionDiff& diff,
                   const DiffReportOptions& options) {
  // Keeps the diff's own order instead of grouping by kind as the readable report does.
  for (const ModuleChange& change : diff.modules) {
    if (change.change != Change::Unchanged)
      writeModuleJson(out, sidesOf(before, after, change), change);
  }
  if (options.brokenCallers)
    writeBrokenCallersJson(out, before, after, diff, options);
  // The summary is the last record and is written even when nothing changed, so its presence shows
  // that the report was written to its end.
  const DiffCounts counts = countChanges(diff);
  writeLine(out, Json{{"record", "summary"},
                      {"same", diff.same()},
                      {"modules", countsJson(counts.modules)},
                      {"definitions", countsJson(counts.definitions)}});
}

}  // namespace brenn::cli
