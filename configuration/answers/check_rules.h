// The rules of brenn check: their stable ids, levels and one-line descriptions, and the set of
// rules a run applies.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace brenn::configuration {

/// Keep in sync with kRuleRows in check_rules.cpp.
enum class Rule {
  UnresolvedCall,
  NotExported,
  ArgumentCount,
  ParseError,
  ProbableVariable,
  PossibleAttribute,
  UnusedExport,
  Count,
};

/// In rising order, as --fail-on compares them.
enum class Level { Warning, Error };

struct RuleRow {
  Rule rule;
  /// The stable id results, baselines and ignore marks name the rule by.
  const char* id;
  Level level;
  bool onByDefault;
  const char* description;
};

/// Every rule in the order of Rule.
const std::array<RuleRow, static_cast<size_t>(Rule::Count)>& ruleRows();
const RuleRow& ruleRow(Rule rule);
/// The row of the rule whose id is `id`, or null.
const RuleRow* findRule(std::string_view id);
/// "error" or "warning", as the text report and SARIF spell levels.
const char* levelWord(Level level);

/// The rules a run applies: those on by default, changed by --rules.
class RuleSet {
 public:
  RuleSet();

  /// Applies "-RULE,+RULE,...": a rule with "-" is turned off, with "+" or no sign on; false
  /// with a reason naming an unknown rule.
  bool apply(std::string_view changes, std::string& error);
  bool isOn(Rule rule) const { return on_[static_cast<size_t>(rule)]; }

 private:
  std::array<bool, static_cast<size_t>(Rule::Count)> on_{};
};

}  // namespace brenn::configuration
