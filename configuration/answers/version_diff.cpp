// Version diff: pairing by name first, then the leftovers by body digest; each pair compared
// by its split digests, the order by the longest run of pairs that kept theirs.
#include "configuration/answers/version_diff.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <unordered_map>

#include "platform/letters.h"

namespace brenn::configuration {
namespace {

// Compares two versions of a configuration from their summaries, by digests and names rather than
// by text. diffVersions pairs modules by key and hands each pair to diffModules, which pairs
// definitions in two passes, finds the moved ones and lets comparePair judge each pair.
// compareModuleParts then folds those verdicts and the blocks into one change for the module. Two
// partner lists, one per side and with -1 for none, carry the pairing between these steps and must
// stay mirror images. The word tables at the top are read by enumerator value.
struct ChangeName {
  const char* code;
  const char* words;
};

// ORDER Change.
constexpr ChangeName kChangeNames[] = {
    {"unchanged", "unchanged"},
    {"layout", "white space or line ends only"},
    {"comments", "comments only"},
    {"moved", "moved"},
    {"renamed", "renamed"},
    {"changed", "code changed"},
    {"added", "added"},
    {"removed", "removed"},
};
// Catches a missing or extra row but not two rows swapped; the order has to be kept by hand.
static_assert(std::size(kChangeNames) == static_cast<size_t>(Change::Count));

// ORDER ModulePart.
constexpr ChangeName kPartNames[] = {
    {"header", "header comment"},   {"start", "start block"}, {"end", "end block"},
    {"definitions", "definitions"}, {"order", "order"},       {"between", "between definitions"},
};
static_assert(std::size(kPartNames) == kModulePartCount);

// ORDER SignatureChange: the words before and after the parameter's name.
constexpr std::pair<const char*, const char*> kSignatureWords[] = {
    {"parameter ", " added"},    {"parameter ", " removed"}, {"parameter ", " renamed to "},
    {"default of ", " changed"}, {"Знач added to ", ""},     {"Знач removed from ", ""},
    {"export removed", ""},      {"export added", ""},       {"now a procedure", ""},
    {"now a function", ""},
};
static_assert(std::size(kSignatureWords) == static_cast<size_t>(SignatureChange::Count));

// Rests on the enumerators of Change growing from weak to strong; putting one in the wrong place
// changes the verdicts for whole modules.
Change stronger(Change a, Change b) { return std::max(a, b); }

// Two parts of the same place compared: the split digests tell code from comments where both
// sides have them, the layout-free digests tell white space from the rest where not.
Change compareParts(const PackedDigest& md5Before, const PackedDigest& md5After,
                    const PackedSplit& splitBefore, const PackedSplit& splitAfter,
                    const PackedDigest& bodyBefore, const PackedDigest& bodyAfter) {
  // Code is asked first, so an edit of both code and comments counts as changed. With both equal,
  // a differing full digest can come from layout alone.
  if (!splitBefore.code.empty() && !splitAfter.code.empty()) {
    if (splitBefore.code != splitAfter.code)
      return Change::Changed;
    if (splitBefore.comments != splitAfter.comments)
      return Change::Comments;
    return md5Before == md5After ? Change::Unchanged : Change::Layout;
  }
  if (md5Before == md5After)
    return Change::Unchanged;
  // Without split digests an edit of comments cannot be told from one of code and counts as
  // changed. An empty body digest means unknown, so two empty ones must not pass for equal.
  return !bodyBefore.empty() && bodyBefore == bodyAfter ? Change::Layout : Change::Changed;
}

Change compareBlocks(const BlockSummary& before, const BlockSummary& after) {
  if (!before.exists || !after.exists) {
    // Absent on both sides is no change, and there are no digests to compare.
    if (before.exists == after.exists)
      return Change::Unchanged;
    return before.exists ? Change::Removed : Change::Added;
  }
  return compareParts(before.md5, after.md5, before.split, after.split, before.bodyMD5,
                      after.bodyMD5);
}

// The old definition paired with each new one by name; a name given twice pairs in order.
std::vector<int32_t> pairByName(const ModuleSummary& before, const ModuleSummary& after) {
  std::unordered_multimap<Text, int32_t> unpaired;
  for (size_t d = before.definitions.size(); d-- > 0;)
    unpaired.emplace(platform::upperText(before.definitions[d].name), static_cast<int32_t>(d));
  std::vector<int32_t> partner(after.definitions.size(), -1);
  for (size_t d = 0; d < after.definitions.size(); ++d) {
    // Names are upper-cased on both sides, so a definition whose name changed only in letter case
    // still finds its partner.
    const auto found = unpaired.find(platform::upperText(after.definitions[d].name));
    if (found == unpaired.end())
      continue;
    partner[d] = found->second;
    // Removes the one entry used, so that no old definition gets two partners; what remains is
    // left for pairRenamed.
    unpaired.erase(found);
  }
  return partner;
}

// What a renamed definition keeps: its code without its name where the split digests are known.
const PackedDigest& renameKey(const DefinitionSummary& definition) {
  return definition.split.code.empty() ? definition.bodyMD5 : definition.split.code;
}

// Pairs the definitions left over on both sides whose bodies are equal.
void pairRenamed(const ModuleSummary& before, const ModuleSummary& after,
                 std::vector<int32_t>& partnerOfNew, std::vector<int32_t>& partnerOfOld) {
  std::unordered_multimap<PackedDigest, int32_t, PackedDigestHash> byBody;
  for (size_t d = before.definitions.size(); d-- > 0;) {
    // Definitions without a digest stay out; otherwise all of them would share the empty key and
    // pair up as renames. An empty key on the new side therefore finds nothing.
    if (partnerOfOld[d] < 0 && !renameKey(before.definitions[d]).empty())
      byBody.emplace(renameKey(before.definitions[d]), static_cast<int32_t>(d));
  }
  for (size_t d = 0; d < after.definitions.size(); ++d) {
    if (partnerOfNew[d] >= 0)
      continue;
    const auto found = byBody.find(renameKey(after.definitions[d]));
    if (found == byBody.end())
      continue;
    // Both lists are written together: diffModules reads the old side for removals and the new
    // side for additions.
    partnerOfNew[d] = found->second;
    partnerOfOld[found->second] = static_cast<int32_t>(d);
    byBody.erase(found);
  }
}

// The new definitions whose partners break the old order: those outside one longest run of
// pairs whose old indexes grow in the new order (patience sorting, n log n).
std::vector<bool> movedOnes(const std::vector<int32_t>& partnerOfNew) {
  // The old indexes behind tails grow from front to back, which the binary search needs. For
  // partners {2, 0, 1}, new 0 starts a run, new 1 replaces it with the smaller old index 0, and
  // new 2 extends that to length two. The run is new 1 and 2, so new 0 is the one moved.
  std::vector<int32_t> tails;  // the new index ending the best run of each length
  std::vector<int32_t> previous(partnerOfNew.size(), -1);
  for (size_t d = 0; d < partnerOfNew.size(); ++d) {
    // Added definitions have no place in the old order and neither break nor extend a run.
    if (partnerOfNew[d] < 0)
      continue;
    const auto place =
        std::lower_bound(tails.begin(), tails.end(), partnerOfNew[d],
                         [&](int32_t tail, int32_t old) { return partnerOfNew[tail] < old; });
    // Links to the end of the run one shorter as it stands now; later replacements in tails do not
    // disturb the link.
    previous[d] = place == tails.begin() ? -1 : place[-1];
    if (place == tails.end())
      tails.push_back(static_cast<int32_t>(d));
    else
      *place = static_cast<int32_t>(d);
  }
  std::vector<bool> moved(partnerOfNew.size());
  // Each pair starts as moved, and the walk back through previous clears those on the longest run.
  // Without pairs tails is empty and the walk does not start.
  for (size_t d = 0; d < partnerOfNew.size(); ++d)
    moved[d] = partnerOfNew[d] >= 0;
  for (int32_t d = tails.empty() ? -1 : tails.back(); d >= 0; d = previous[d])
    moved[d] = false;
  return moved;
}

void addSignature(std::vector<SignatureDifference>& out, SignatureChange change,
                  TextView parameter = {}, TextView renamedTo = {}) {
  out.push_back({change, Text(parameter), Text(renamedTo)});
}

// The parameters compared: paired by name first, an unpaired old one and an unpaired new one at
// the same place taken for a rename.
void compareParameters(const DefinitionSummary& old, const DefinitionSummary& now,
                       std::vector<SignatureDifference>& out) {
  std::vector<int32_t> partner(now.parameters.size(), -1);
  std::vector<bool> oldPaired(old.parameters.size());
  // A name given twice pairs in order, as definitions do.
  std::unordered_multimap<Text, int32_t> unpaired;
  // Keyed in upper case, so a parameter that changes only in letter case is the same parameter and
  // yields no difference.
  for (size_t o = old.parameters.size(); o-- > 0;)
    unpaired.emplace(platform::upperText(old.parameters[o]), static_cast<int32_t>(o));
  for (size_t n = 0; n < now.parameters.size(); ++n) {
    const auto found = unpaired.find(platform::upperText(now.parameters[n]));
    if (found == unpaired.end())
      continue;
    partner[n] = found->second;
    oldPaired[found->second] = true;
    unpaired.erase(found);
  }
  // Runs after all names are paired, so an old parameter that merely shifted is not taken for a
  // rename. From (А, Б) to (А, В), Б is renamed to В; from (А, Б) to (В, А, Б), old place 0 is
  // already paired with А and В counts as added.
  for (size_t n = 0; n < now.parameters.size(); ++n) {
    if (partner[n] < 0 && n < old.parameters.size() && !oldPaired[n]) {
      partner[n] = static_cast<int32_t>(n);
      oldPaired[n] = true;
      addSignature(out, SignatureChange::ParameterRenamed, old.parameters[n], now.parameters[n]);
    }
  }
  for (size_t o = 0; o < old.parameters.size(); ++o) {
    if (!oldPaired[o])
      addSignature(out, SignatureChange::ParameterRemoved, old.parameters[o]);
  }
  // Stands in where a summary has fewer forms than parameters, so the lists need not be equally
  // long. Two missing forms compare equal.
  const ParameterForm kPlain;
  for (size_t n = 0; n < now.parameters.size(); ++n) {
    if (partner[n] < 0) {
      addSignature(out, SignatureChange::ParameterAdded, now.parameters[n]);
      continue;
    }
    // The forms are compared for renamed parameters as well, and the differences are told under
    // the new name.
    const size_t o = partner[n];
    const ParameterForm& was = o < old.parameterForms.size() ? old.parameterForms[o] : kPlain;
    const ParameterForm& is = n < now.parameterForms.size() ? now.parameterForms[n] : kPlain;
    if (was.defaultValue != is.defaultValue)
      addSignature(out, SignatureChange::DefaultChanged, now.parameters[n]);
    if (was.byValue != is.byValue)
      addSignature(out,
                   is.byValue ? SignatureChange::ByValueAdded : SignatureChange::ByValueRemoved,
                   now.parameters[n]);
  }
}

std::vector<SignatureDifference> compareSignatures(const DefinitionSummary& old,
                                                   const DefinitionSummary& now) {
  std::vector<SignatureDifference> out;
  compareParameters(old, now, out);
  if (old.isExport != now.isExport)
    addSignature(out, now.isExport ? SignatureChange::ExportAdded : SignatureChange::ExportRemoved);
  if (old.isFunction != now.isFunction)
    addSignature(out,
                 now.isFunction ? SignatureChange::NowFunction : SignatureChange::NowProcedure);
  return out;
}

DefinitionChange comparePair(const DefinitionSummary& old, const DefinitionSummary& now,
                             int32_t before, int32_t after, bool moved) {
  DefinitionChange change;
  change.before = before;
  change.after = after;
  change.content = compareParts(old.md5, now.md5, old.split, now.split, old.bodyMD5, now.bodyMD5);
  // Compares the names exactly, while pairing ignores letter case, so a change of case alone is
  // told as a rename.
  change.renamed = old.name != now.name;
  change.moved = moved;
  change.signature = compareSignatures(old, now);
  // One verdict is chosen in this order: code, name, place, then the lesser content changes. The
  // separate fields keep what it hides; a moved definition with new comments is Moved here while
  // content still says Comments.
  if (change.content == Change::Changed)
    change.change = Change::Changed;
  else if (change.renamed)
    change.change = Change::Renamed;
  else if (moved)
    change.change = Change::Moved;
  else
    change.change = change.content;
  return change;
}

// The parts of a paired module from its definitions and digests; the module's change is the
// strongest of them, a block or definition added or removed counting as code.
void compareModuleParts(const ModuleSummary& before, const ModuleSummary& after,
                        ModuleChange& change) {
  auto set = [&change](ModulePart part, Change kind) {
    change.parts[static_cast<size_t>(part)] = kind;
  };
  Change definitions = Change::Unchanged;
  bool moved = false;
  for (const DefinitionChange& definition : change.definitions) {
    moved = moved || definition.moved;
    // A move is told under Order, so for Definitions just the content of a moved one counts. Added
    // and Removed rank above Changed and are lowered to it, since the module itself was neither.
    const Change kind = definition.change == Change::Moved ? definition.content : definition.change;
    definitions = stronger(definitions, kind >= Change::Changed ? Change::Changed : kind);
  }
  set(ModulePart::Definitions, definitions);
  set(ModulePart::Order, moved ? Change::Moved : Change::Unchanged);
  set(ModulePart::StartBlock, compareBlocks(before.startBlock, after.startBlock));
  set(ModulePart::EndBlock, compareBlocks(before.endBlock, after.endBlock));
  // One side without split digests is enough to leave the header and between parts at their
  // initial values.
  change.splitKnown = before.hasSplitDigests() && after.hasSplitDigests();
  // Between is compared with empty full digests, which are equal, so a mere change of white space
  // there does not show as Layout.
  if (change.splitKnown) {
    set(ModulePart::HeaderComment,
        before.headerCommentMD5 == after.headerCommentMD5 ? Change::Unchanged : Change::Comments);
    set(ModulePart::Between, compareParts({}, {}, before.betweenSplit, after.betweenSplit, {}, {}));
  }
  Change strongest = Change::Unchanged;
  for (Change part : change.parts)
    strongest = stronger(strongest, part >= Change::Changed ? Change::Changed : part);
  // When the parts show layout at most but the whole module's digest differs, the parts have
  // missed something. With split digests known it can be told as layout; otherwise the module's
  // own digests decide, which may give Changed.
  if (strongest > Change::Layout || before.moduleMD5 == after.moduleMD5)
    change.change = strongest;
  else if (change.splitKnown)
    change.change = Change::Layout;
  else
    change.change =
        compareParts(before.moduleMD5, after.moduleMD5, {}, {}, before.bodyMD5, after.bodyMD5);
}

}  // namespace

const char* changeCode(Change change) { return kChangeNames[static_cast<size_t>(change)].code; }

const char* changeWords(Change change) { return kChangeNames[static_cast<size_t>(change)].words; }

const char* partCode(ModulePart part) { return kPartNames[static_cast<size_t>(part)].code; }

const char* partWords(ModulePart part) { return kPartNames[static_cast<size_t>(part)].words; }

std::string signatureWords(const SignatureDifference& difference) {
  // The parameter goes between the two words and the new name at the end: "parameter А renamed to
  // Б". Where the difference has no parameter, both names are empty and the first word stands
  // alone.
  const auto& [before, after] = kSignatureWords[static_cast<size_t>(difference.change)];
  std::string words = before + platform::utf16ToUtf8(difference.parameter) + after;
  return words + platform::utf16ToUtf8(difference.renamedTo);
}

bool VersionDiff::same() const {
  for (const ModuleChange& module : modules) {
    if (module.change != Change::Unchanged)
      return false;
  }
  return true;
}

ModuleChange diffModules(const ModuleSummary& before, const ModuleSummary& after) {
  // The indexes are 0 because each side is a single module here; diffVersions replaces them with
  // places in its lists.
  ModuleChange change;
  change.before = 0;
  change.after = 0;
  std::vector<int32_t> partnerOfNew = pairByName(before, after);
  // Inverts the name pairs before pairRenamed, which needs the leftovers of both sides.
  std::vector<int32_t> partnerOfOld(before.definitions.size(), -1);
  for (size_t d = 0; d < partnerOfNew.size(); ++d) {
    if (partnerOfNew[d] >= 0)
      partnerOfOld[partnerOfNew[d]] = static_cast<int32_t>(d);
  }
  pairRenamed(before, after, partnerOfNew, partnerOfOld);
  // Taken after the renames are paired, so a renamed definition counts in the order like others.
  const std::vector<bool> moved = movedOnes(partnerOfNew);
  // The list follows the old order, with removed definitions where they stood; the added ones come
  // after it in the new order.
  for (size_t d = 0; d < before.definitions.size(); ++d) {
    const int32_t partner = partnerOfOld[d];
    if (partner < 0) {
      change.definitions.push_back({Change::Removed, static_cast<int32_t>(d), -1});
      continue;
    }
    change.definitions.push_back(comparePair(before.definitions[d], after.definitions[partner],
                                             static_cast<int32_t>(d), partner, moved[partner]));
  }
  for (size_t d = 0; d < after.definitions.size(); ++d) {
    if (partnerOfNew[d] < 0)
      change.definitions.push_back({Change::Added, -1, static_cast<int32_t>(d)});
  }
  // Has to come last, since it reads the finished list of definitions.
  compareModuleParts(before, after, change);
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
    // A key whose modules are all used up stays in the map with an empty queue. With two old
    // modules and one new of the same key, the first pairs and the second is removed.
    if (found == newByKey.end() || found->second.empty()) {
      diff.modules.push_back({Change::Removed, static_cast<int32_t>(m), -1});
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
  // As with definitions, the added modules follow all the old ones.
  for (size_t m = 0; m < after.size(); ++m) {
    if (!paired[m])
      diff.modules.push_back({Change::Added, -1, static_cast<int32_t>(m)});
  }
  return diff;
}

}  // namespace brenn::configuration
