// Call dependents: each module's lookups sorted by hash, replaced a calling module at a time.
#include "configuration/answers/call_dependents.h"

#include <algorithm>

namespace brenn::configuration {

// Fills two indexes that mirror each other: a module listed in lookedInto_[m] has entries from m
// in into_. replaceCallsOf relies on this to find the entries to drop.
CallDependents::CallDependents(const std::vector<ModuleSummary>& modules,
                               const CallResolver& resolver)
    : into_(modules.size()), lookedInto_(modules.size()) {
  for (size_t m = 0; m < modules.size(); ++m) {
    for (const auto& [into, entry] : lookupsOf(modules, static_cast<int32_t>(m), resolver)) {
      into_[into].push_back(entry);
      lookedInto_[m].push_back(into);
    }
    // A module called several times was pushed once per call, and unique drops only adjacent
    // repeats, hence the sort: {4, 2, 4} becomes {2, 4}.
    std::sort(lookedInto_[m].begin(), lookedInto_[m].end());
    lookedInto_[m].erase(std::unique(lookedInto_[m].begin(), lookedInto_[m].end()),
                         lookedInto_[m].end());
  }
  // The binary search in appendNaming and the merge in replaceCallsOf both need this order.
  for (std::vector<Entry>& entries : into_)
    std::sort(entries.begin(), entries.end());
}

void CallDependents::appendNaming(int32_t module, TextView name,
                                  std::vector<CallRef>& calls) const {
  const std::vector<Entry>& entries = into_[module];
  const uint32_t hash = caselessHash(name);
  // The empty CallRef is module 0, call 0, which no real call sorts before, so the search lands on
  // the first entry of the hash.
  const auto first = std::lower_bound(entries.begin(), entries.end(), Entry{hash, {}});
  for (auto at = first; at != entries.end() && at->hash == hash; ++at)
    calls.push_back(at->call);
}

// The calls come out in hash order, not in module and call order.
void CallDependents::appendAll(int32_t module, std::vector<CallRef>& calls) const {
  for (const Entry& entry : into_[module])
    calls.push_back(entry.call);
}

// The old entries are found through lookedInto_, so the former calls need not be in `modules` any
// more.
void CallDependents::replaceCallsOf(const std::vector<ModuleSummary>& modules, int32_t module,
                                    const CallResolver& resolver) {
  const auto fromModule = [module](const Entry& entry) { return entry.call.module == module; };
  for (const int32_t into : lookedInto_[module]) {
    std::vector<Entry>& entries = into_[into];
    // remove_if keeps the remaining entries in order, as the merge below requires.
    entries.erase(std::remove_if(entries.begin(), entries.end(), fromModule), entries.end());
  }
  std::vector<std::pair<int32_t, Entry>> lookups = lookupsOf(modules, module, resolver);
  // Grouping by target makes each target one run, already sorted for merging, and refills
  // lookedInto_ ascending without repeats.
  std::sort(lookups.begin(), lookups.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  lookedInto_[module].clear();
  // Each module's new entries merged into its sorted ones, a module at a time.
  for (size_t first = 0, last = 0; first < lookups.size(); first = last) {
    const int32_t into = lookups[first].first;
    std::vector<Entry>& entries = into_[into];
    const size_t kept = entries.size();
    // For targets 2, 2, 5 the runs are [0, 2) and [2, 3).
    for (last = first; last < lookups.size() && lookups[last].first == into; ++last)
      entries.push_back(lookups[last].second);
    std::inplace_merge(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept),
                       entries.end());
    lookedInto_[module].push_back(into);
  }
}

std::vector<std::pair<int32_t, CallDependents::Entry>> CallDependents::lookupsOf(
    const std::vector<ModuleSummary>& modules, int32_t module, const CallResolver& resolver) {
  std::vector<std::pair<int32_t, Entry>> lookups;
  const std::vector<CallSummary>& calls = modules[module].calls;
  for (size_t c = 0; c < calls.size(); ++c) {
    const CallLookup lookup = resolver.lookupOf(modules, module, calls[c]);
    // A call with a negative target leaves no entry, but c still counts it, so CallRef::call stays
    // an index into the module's calls.
    if (lookup.module >= 0)
      lookups.push_back(
          {lookup.module, {caselessHash(lookup.procedure), {module, static_cast<int32_t>(c)}}});
  }
  return lookups;
}

}  // namespace brenn::configuration
