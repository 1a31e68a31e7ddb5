// The problems brenn check reports: the cross-reference's unresolved calls, the calls whose
// argument count the definition reached does not take, the modules that failed to parse and
// the exports nobody calls, each under its rule, with a place and a fingerprint.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/check_rules.h"
#include "configuration/answers/cross_reference.h"

namespace brenn::configuration {

struct Problem {
  Rule rule = Rule::UnresolvedCall;
  /// Index of the module among those checked.
  int32_t module = 0;
  /// 1-based; 0 where the place is not known.
  int32_t line = 0;
  /// 1-based, in UTF-16 units; 0 where not known.
  int32_t column = 0;
  Text message;
  /// problemFingerprint of what the problem is about.
  std::string fingerprint;
};

/// A problem of one call: its rule and message.
struct CallProblem {
  int32_t call;
  Rule rule;
  Text message;
};

/// The problems of the rules `rules` has on of call `call` of `module`, one of `modules`, as the
/// cross-reference resolved it (`resolved`), in the order findProblems gives them; the marks
/// are not applied.
void findCallProblems(const std::vector<ModuleSummary>& modules, const ModuleSummary& module,
                      int32_t call, const ResolvedCall& resolved, const RuleSet& rules,
                      std::vector<CallProblem>& found);

/// True when a mark of `module` silences `rule` on `line`: on that line or the line before.
bool silencedByMark(const ModuleSummary& module, Rule rule, int32_t line);

/// The problems of the rules `rules` has on, module by module in their order, then by line and
/// column; those a mark of the module silences on their line or the line before are left out.
std::vector<Problem> findProblems(const std::vector<ModuleSummary>& modules,
                                  const CrossReference& xref, const RuleSet& rules);

}  // namespace brenn::configuration
