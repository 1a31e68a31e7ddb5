// The rules table and the set of rules a run applies.
#include "configuration/answers/check_rules.h"

namespace brenn::configuration {
namespace {

// ORDER Rule.
constexpr std::array<RuleRow, static_cast<size_t>(Rule::Count)> kRuleRows{{
    {Rule::UnresolvedCall, "unresolved-call", Level::Error, true,
     "a call of a common module's or a manager's procedure that no module defines"},
    {Rule::NotExported, "not-exported", Level::Error, true,
     "a call from another module of a procedure that is not exported"},
    {Rule::ArgumentCount, "argument-count", Level::Error, true,
     "more arguments than parameters, or fewer than the parameters without a default"},
    {Rule::ParseError, "parse-error", Level::Error, true, "a module that cannot be parsed"},
    {Rule::ProbableVariable, "probable-variable", Level::Warning, true,
     "Name.Method where Name is a parameter or variable of the same name as a common module"},
    {Rule::PossibleAttribute, "possible-attribute", Level::Warning, true,
     "Name.Method where Name may be an attribute or tabular section, not a module"},
    {Rule::UnusedExport, "unused-export", Level::Warning, false,
     "an exported procedure of a common or manager module that no module calls"},
}};

// True when row i describes the rule whose value is i, which ruleRow relies on when it indexes the
// table.
constexpr bool rowsInOrder() {
  for (size_t i = 0; i < kRuleRows.size(); ++i) {
    if (static_cast<size_t>(kRuleRows[i].rule) != i)
      return false;
  }
  return true;
}
// A rule added without a row fails here too: the array's last row is then zeroed, and its rule 0
// does not match its index.
static_assert(rowsInOrder(), "kRuleRows must follow the order of Rule");

}  // namespace

const std::array<RuleRow, static_cast<size_t>(Rule::Count)>& ruleRows() { return kRuleRows; }

// Indexes without a check, so `rule` must be a real rule and not Rule::Count.
const RuleRow& ruleRow(Rule rule) { return kRuleRows[static_cast<size_t>(rule)]; }

// Ids are compared exactly, case and spaces included. The row belongs to the static table, so the
// pointer stays valid.
const RuleRow* findRule(std::string_view id) {
  for (const RuleRow& row : kRuleRows) {
    if (id == row.id)
      return &row;
  }
  return nullptr;
}

const char* levelWord(Level level) { return level == Level::Error ? "error" : "warning"; }

RuleSet::RuleSet() {
  for (const RuleRow& row : kRuleRows)
    on_[static_cast<size_t>(row.rule)] = row.onByDefault;
}

// Changes are applied from left to right, so the last one for a rule wins.
bool RuleSet::apply(std::string_view changes, std::string& error) {
  size_t begin = 0;
  // Begin may equal the size after a trailing comma: "-parse-error," leaves begin at 13, an empty
  // piece is skipped, and begin 14 ends the loop.
  while (begin <= changes.size()) {
    size_t end = changes.find(',', begin);
    if (end == std::string_view::npos)
      end = changes.size();
    std::string_view change = changes.substr(begin, end - begin);
    begin = end + 1;
    if (change.empty())
      continue;
    const bool on = change[0] != '-';
    if (change[0] == '-' || change[0] == '+')
      change.remove_prefix(1);
    const RuleRow* row = findRule(change);
    // The changes before an unknown id have already been made and stay; a caller that needs all or
    // nothing must apply them to a copy.
    if (!row) {
      error = "no rule '" + std::string(change) + "'";
      return false;
    }
    on_[static_cast<size_t>(row->rule)] = on;
  }
  return true;
}

}  // namespace brenn::configuration
