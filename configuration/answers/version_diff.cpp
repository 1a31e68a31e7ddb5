// Version diff: pairing by name first, then the leftovers by body digest.
#include "configuration/answers/version_diff.h"

#include <deque>
#include <iterator>
#include <unordered_map>

#include "platform/letters.h"

namespace brenn::configuration {
namespace {

struct ChangeName {
  const char* code;
  const char* words;
};

// ORDER Change.
constexpr ChangeName kChangeNames[] = {
    {"unchanged", "unchanged"}, {"layout", "changed only in line ends or white space"},
    {"changed", "changed"},     {"added", "added"},
    {"removed", "removed"},     {"renamed", "renamed"},
};
static_assert(std::size(kChangeNames) == static_cast<size_t>(Change::Count));

Change compareDigests(const DigestText& md5Before, const DigestText& md5After,
                      const DigestText& bodyBefore, const DigestText& bodyAfter) {
  if (md5Before == md5After)
    return Change::Unchanged;
  return !bodyBefore.empty() && bodyBefore == bodyAfter ? Change::Layout : Change::Changed;
}

Change compareBlocks(const BlockSummary& before, const BlockSummary& after) {
  if (!before.exists || !after.exists) {
    if (before.exists == after.exists)
      return Change::Unchanged;
    return before.exists ? Change::Removed : Change::Added;
  }
  return compareDigests(before.md5, after.md5, before.bodyMD5, after.bodyMD5);
}

// The old definition paired with each new one by name; a name given twice pairs in order.
std::vector<int32_t> pairByName(const ModuleSummary& before, const ModuleSummary& after) {
  std::unordered_multimap<Text, int32_t> unpaired;
  for (size_t d = before.definitions.size(); d-- > 0;)
    unpaired.emplace(platform::upperText(before.definitions[d].name), static_cast<int32_t>(d));
  std::vector<int32_t> partner(after.definitions.size(), -1);
  for (size_t d = 0; d < after.definitions.size(); ++d) {
    const auto found = unpaired.find(platform::upperText(after.definitions[d].name));
    if (found == unpaired.end())
      continue;
    partner[d] = found->second;
    unpaired.erase(found);
  }
  return partner;
}

// Pairs the definitions left over on both sides whose bodies are equal.
void pairRenamed(const ModuleSummary& before, const ModuleSummary& after,
                 std::vector<int32_t>& partnerOfNew, std::vector<int32_t>& partnerOfOld) {
  std::unordered_multimap<Text, int32_t> byBody;
  for (size_t d = before.definitions.size(); d-- > 0;) {
    if (partnerOfOld[d] < 0 && !before.definitions[d].bodyMD5.empty())
      byBody.emplace(before.definitions[d].bodyMD5, static_cast<int32_t>(d));
  }
  for (size_t d = 0; d < after.definitions.size(); ++d) {
    if (partnerOfNew[d] >= 0)
      continue;
    const auto found = byBody.find(after.definitions[d].bodyMD5);
    if (found == byBody.end())
      continue;
    partnerOfNew[d] = found->second;
    partnerOfOld[found->second] = static_cast<int32_t>(d);
    byBody.erase(found);
  }
}

// A change of a part makes the module changed; the whole text's digests tell the rest, which
// also covers the comments between definitions.
Change overallChange(const ModuleChange& change, const ModuleSummary& before,
                     const ModuleSummary& after) {
  auto real = [](Change part) { return part != Change::Unchanged && part != Change::Layout; };
  for (const DefinitionChange& definition : change.definitions) {
    if (real(definition.change))
      return Change::Changed;
  }
  if (real(change.startBlock) || real(change.endBlock))
    return Change::Changed;
  return compareDigests(before.moduleMD5, after.moduleMD5, before.bodyMD5, after.bodyMD5);
}

}  // namespace

const char* changeCode(Change change) { return kChangeNames[static_cast<size_t>(change)].code; }

const char* changeWords(Change change) { return kChangeNames[static_cast<size_t>(change)].words; }

bool VersionDiff::same() const {
  for (const ModuleChange& module : modules) {
    if (module.change != Change::Unchanged)
      return false;
  }
  return true;
}

ModuleChange diffModules(const ModuleSummary& before, const ModuleSummary& after) {
  ModuleChange change;
  change.before = 0;
  change.after = 0;
  std::vector<int32_t> partnerOfNew = pairByName(before, after);
  std::vector<int32_t> partnerOfOld(before.definitions.size(), -1);
  for (size_t d = 0; d < partnerOfNew.size(); ++d) {
    if (partnerOfNew[d] >= 0)
      partnerOfOld[partnerOfNew[d]] = static_cast<int32_t>(d);
  }
  std::vector<bool> pairedByName(partnerOfOld.size());
  for (size_t d = 0; d < partnerOfOld.size(); ++d)
    pairedByName[d] = partnerOfOld[d] >= 0;
  pairRenamed(before, after, partnerOfNew, partnerOfOld);
  for (size_t d = 0; d < before.definitions.size(); ++d) {
    const int32_t partner = partnerOfOld[d];
    if (partner < 0) {
      change.definitions.push_back({Change::Removed, static_cast<int32_t>(d), -1});
      continue;
    }
    const DefinitionSummary& old = before.definitions[d];
    const DefinitionSummary& now = after.definitions[partner];
    const Change kind = pairedByName[d] ? compareDigests(old.md5, now.md5, old.bodyMD5, now.bodyMD5)
                                        : Change::Renamed;
    change.definitions.push_back({kind, static_cast<int32_t>(d), partner});
  }
  for (size_t d = 0; d < after.definitions.size(); ++d) {
    if (partnerOfNew[d] < 0)
      change.definitions.push_back({Change::Added, -1, static_cast<int32_t>(d)});
  }
  change.startBlock = compareBlocks(before.startBlock, after.startBlock);
  change.endBlock = compareBlocks(before.endBlock, after.endBlock);
  change.change = overallChange(change, before, after);
  return change;
}

VersionDiff diffVersions(const std::vector<ModuleSummary>& before,
                         const std::vector<ModuleSummary>& after) {
  // Files of no kind are keyed by their stem, which several may share ("a/z.txt", "b/z.txt"):
  // modules of one key pair in their order, as definitions of one name do.
  std::unordered_map<Text, std::deque<int32_t>> newByKey;
  for (size_t m = 0; m < after.size(); ++m)
    newByKey[lookupKey(after[m].identity)].push_back(static_cast<int32_t>(m));
  std::vector<bool> paired(after.size());
  VersionDiff diff;
  for (size_t m = 0; m < before.size(); ++m) {
    const auto found = newByKey.find(lookupKey(before[m].identity));
    if (found == newByKey.end() || found->second.empty()) {
      diff.modules.push_back({Change::Removed, static_cast<int32_t>(m), -1, {}, {}, {}});
      continue;
    }
    const int32_t partner = found->second.front();
    found->second.pop_front();
    paired[partner] = true;
    ModuleChange change = diffModules(before[m], after[partner]);
    change.before = static_cast<int32_t>(m);
    change.after = partner;
    diff.modules.push_back(std::move(change));
  }
  for (size_t m = 0; m < after.size(); ++m) {
    if (!paired[m])
      diff.modules.push_back({Change::Added, -1, static_cast<int32_t>(m), {}, {}, {}});
  }
  return diff;
}

}  // namespace brenn::configuration
