// Broken callers: the changes that can break a call indexed by where their calls land, then one
// pass over the new version's resolved calls.
#include "configuration/answers/broken_callers.h"

#include <unordered_map>

#include "analyzer/name_hash.h"
#include "platform/letters.h"

namespace brenn::configuration {
namespace {

bool breaksCalls(const std::vector<SignatureDifference>& signature) {
  for (const SignatureDifference& difference : signature) {
    if (difference.change != SignatureChange::ExportAdded &&
        difference.change != SignatureChange::NowFunction)
      return true;
  }
  return false;
}

// The key of a module's index and a procedure name, caseless as calls name procedures.
Text nameKey(int32_t module, TextView name) {
  return platform::utf8ToUtf16(std::to_string(module) + ".") + platform::upperText(name);
}

// The procedure a call names: the part after the module's name, or the whole name of a call in
// its own module.
TextView procedureOf(const CallSummary& call) {
  const size_t dot = call.name.rfind(u'.');
  return dot == Text::npos ? TextView(call.name) : TextView(call.name).substr(dot + 1);
}

}  // namespace

std::vector<BrokenCallers> brokenCallers(const VersionDiff& diff,
                                         const std::vector<ModuleSummary>& before,
                                         const std::vector<ModuleSummary>& after,
                                         const CrossReference& xref) {
  std::vector<BrokenCallers> broken;
  std::vector<bool> listedAlways;
  // Where the calls a change breaks land: at the new definition, or nowhere in the new module
  // under the old name.
  std::unordered_map<int64_t, size_t> byDefinition;
  std::unordered_map<Text, size_t> byOldName;
  for (size_t m = 0; m < diff.modules.size(); ++m) {
    const ModuleChange& module = diff.modules[m];
    if (module.before < 0 || module.after < 0)
      continue;
    for (size_t d = 0; d < module.definitions.size(); ++d) {
      const DefinitionChange& change = module.definitions[d];
      if (change.before < 0)
        continue;
      const DefinitionSummary& old = before[module.before].definitions[change.before];
      // A name that differs in letter case only still reaches the definition.
      const bool lost = change.after < 0 ||
                        (change.renamed &&
                         !sameName(old.name, after[module.after].definitions[change.after].name));
      const bool changedSignature = change.after >= 0 && breaksCalls(change.signature);
      if (!lost && !changedSignature)
        continue;
      if (lost)
        byOldName.emplace(nameKey(module.after, old.name), broken.size());
      if (changedSignature)
        byDefinition.emplace(int64_t{module.after} << 32 | change.after, broken.size());
      broken.push_back({static_cast<int32_t>(m), static_cast<int32_t>(d), {}});
      listedAlways.push_back(old.isExport || changedSignature);
    }
  }
  for (size_t c = 0; c < xref.calls.size(); ++c) {
    const ResolvedCall& call = xref.calls[c];
    if (call.target.module < 0)
      continue;
    if (call.outcome == CallOutcome::NoProcedure) {
      const CallSummary& summary = after[call.module].calls[call.call];
      const auto found = byOldName.find(nameKey(call.target.module, procedureOf(summary)));
      if (found != byOldName.end())
        broken[found->second].calls.push_back(static_cast<int32_t>(c));
    } else if (call.outcome == CallOutcome::Resolved || call.outcome == CallOutcome::NotExported) {
      const auto found =
          byDefinition.find(int64_t{call.target.module} << 32 | call.target.definition);
      if (found != byDefinition.end())
        broken[found->second].calls.push_back(static_cast<int32_t>(c));
    }
  }
  std::vector<BrokenCallers> listed;
  for (size_t i = 0; i < broken.size(); ++i) {
    if (listedAlways[i] || !broken[i].calls.empty())
      listed.push_back(std::move(broken[i]));
  }
  return listed;
}

}  // namespace brenn::configuration
