// Check problems: one pass over the resolved calls, the ordinals of the calls counted only in
// modules that have a problem, then the modules' own problems.
#include "configuration/answers/check_problems.h"

#include <algorithm>
#include <unordered_map>

#include "configuration/answers/problem_fingerprint.h"
#include "platform/format.h"
#include "platform/letters.h"

namespace brenn::configuration {
namespace {

// The rule an outcome of the cross-reference breaks for a call of `type`, if any. A module
// reached by name that is missing is an optional part left out, no problem.
bool ruleOfOutcome(CallOutcome outcome, int32_t type, Rule& rule) {
  switch (outcome) {
  case CallOutcome::NoModule:
    rule = Rule::UnresolvedCall;
    return type != kCallByModuleNameType;
  case CallOutcome::NoProcedure:
    rule = Rule::UnresolvedCall;
    return true;
  case CallOutcome::NotExported:
    rule = Rule::NotExported;
    return true;
  case CallOutcome::ProbablyVariable:
    rule = Rule::ProbableVariable;
    return true;
  case CallOutcome::ProbablyAttribute:
    rule = Rule::PossibleAttribute;
    return true;
  default:
    return false;
  }
}

// How many of the definition's parameters a call must give: those without a default.
int32_t requiredArguments(const DefinitionSummary& definition) {
  int32_t required = 0;
  for (const ParameterForm& form : definition.parameterForms) {
    if (!form.defaultValue)
      ++required;
  }
  return required;
}

// The call as the module writes it: a call by module name through its variable or its lookup.
Text writtenName(const CallSummary& call) {
  return call.written.empty() ? call.name.text() : call.written.text();
}

Text outcomeMessage(const std::vector<ModuleSummary>& modules, const CallSummary& call,
                    const ResolvedCall& resolved) {
  const Text name = writtenName(call);
  switch (resolved.outcome) {
  case CallOutcome::NoModule:
    return name + u" reaches no procedure: no common module of that name";
  case CallOutcome::NoProcedure:
    return name + u" reaches no procedure: " + modules[resolved.target.module].identity.name() +
           u" defines none of that name";
  case CallOutcome::NotExported:
    return name + u" reaches a procedure that is not exported";
  case CallOutcome::ProbablyVariable:
    return name + u": a parameter or variable has the module's name; a method of it?";
  case CallOutcome::ProbablyAttribute:
    return name + u" reaches no exported procedure: an attribute or tabular section?";
  default:
    return name;
  }
}

// The problem of the argument count of a call that reaches `target`, if it has one.
bool argumentProblem(const CallSummary& call, const DefinitionSummary& target, Text& message) {
  if (call.arguments < 0)
    return false;
  const int32_t parameters = static_cast<int32_t>(target.parameters.size());
  const int32_t required = requiredArguments(target);
  if (call.arguments > parameters) {
    message = platform::formatText(u"%s takes %d arguments at most, %d given",
                                   {writtenName(call), parameters, call.arguments});
    return true;
  }
  if (call.arguments < required) {
    message = platform::formatText(u"%s needs %d arguments at least, %d given",
                                   {writtenName(call), required, call.arguments});
    return true;
  }
  return false;
}

class ProblemFinder {
 public:
  ProblemFinder(const std::vector<ModuleSummary>& modules, const CrossReference& xref,
                const RuleSet& rules)
      : modules_(modules), xref_(xref), rules_(rules) {}

  std::vector<Problem> find() {
    size_t next = 0;
    for (size_t m = 0; m < modules_.size(); ++m) {
      const size_t first = next;
      next += modules_[m].calls.size();
      checkModule(static_cast<int32_t>(m), first);
    }
    if (rules_.isOn(Rule::UnusedExport)) {
      for (const DefinitionRef& ref : xref_.unusedExports) {
        const DefinitionSummary& definition = modules_[ref.module].definitions[ref.definition];
        add(Rule::UnusedExport, ref.module, definition.line, 0,
            u"exported " + definition.name + u" is called by no module", definition.name,
            definition.name, 0);
      }
    }
    std::stable_sort(problems_.begin(), problems_.end(), [](const Problem& a, const Problem& b) {
      if (a.module != b.module)
        return a.module < b.module;
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return std::move(problems_);
  }

 private:
  void checkModule(int32_t m, size_t firstCall) {
    const ModuleSummary& module = modules_[m];
    if (!module.parsed && rules_.isOn(Rule::ParseError))
      add(Rule::ParseError, m, module.errorPosition.line, module.errorPosition.column, module.error,
          {}, {}, 0);
    std::vector<CallProblem> found;
    for (size_t c = 0; c < module.calls.size(); ++c)
      findCallProblems(modules_, module, static_cast<int32_t>(c), xref_.calls[firstCall + c],
                       rules_, found);
    if (found.empty())
      return;
    const std::vector<int32_t> ordinals = ordinalsOf(module);
    for (CallProblem& problem : found) {
      const CallSummary& call = module.calls[problem.call];
      add(problem.rule, m, call.line, call.column, std::move(problem.message),
          definitionName(module, call.definition), call.name, ordinals[problem.call]);
    }
  }

  // For each call, how many calls of its name come before it in its definition.
  static std::vector<int32_t> ordinalsOf(const ModuleSummary& module) {
    std::unordered_map<Text, int32_t> seen;
    std::vector<int32_t> ordinals;
    ordinals.reserve(module.calls.size());
    for (const CallSummary& call : module.calls) {
      Text key = platform::utf8ToUtf16(std::to_string(call.definition)) + u':' +
                 platform::upperText(call.name);
      ordinals.push_back(seen[std::move(key)]++);
    }
    return ordinals;
  }

  static TextView definitionName(const ModuleSummary& module, int32_t definition) {
    if (definition < 0 || definition >= static_cast<int32_t>(module.definitions.size()))
      return {};
    return module.definitions[definition].name;
  }

  void add(Rule rule, int32_t m, int32_t line, int32_t column, Text message, TextView definition,
           TextView name, int32_t ordinal) {
    if (silencedByMark(modules_[m], rule, line))
      return;
    Problem problem;
    problem.rule = rule;
    problem.module = m;
    problem.line = line;
    problem.column = column;
    problem.message = std::move(message);
    problem.fingerprint =
        problemFingerprint(rule, modules_[m].identity.name(), definition, name, ordinal);
    problems_.push_back(std::move(problem));
  }

  const std::vector<ModuleSummary>& modules_;
  const CrossReference& xref_;
  const RuleSet& rules_;
  std::vector<Problem> problems_;
};

}  // namespace

void findCallProblems(const std::vector<ModuleSummary>& modules, const ModuleSummary& module,
                      int32_t call, const ResolvedCall& resolved, const RuleSet& rules,
                      std::vector<CallProblem>& found) {
  const CallSummary& summary = module.calls[call];
  Rule rule;
  if (ruleOfOutcome(resolved.outcome, summary.type, rule) && rules.isOn(rule))
    found.push_back({call, rule, outcomeMessage(modules, summary, resolved)});
  // An interface's calls are the commands the platform calls with arguments of its own, which
  // its listing does not write.
  if (!rules.isOn(Rule::ArgumentCount) || module.identity.role() == ModuleRole::Interface ||
      resolved.target.definition < 0 ||
      (resolved.outcome != CallOutcome::Resolved && resolved.outcome != CallOutcome::NotExported))
    return;
  const DefinitionSummary& target =
      modules[resolved.target.module].definitions[resolved.target.definition];
  Text message;
  if (argumentProblem(summary, target, message))
    found.push_back({call, Rule::ArgumentCount, std::move(message)});
}

bool silencedByMark(const ModuleSummary& module, Rule rule, int32_t line) {
  // Most modules have no marks: the rule's id is not made for them.
  if (module.ignores.empty())
    return false;
  const Text id = platform::utf8ToUtf16(ruleRow(rule).id);
  for (const IgnoreMark& mark : module.ignores) {
    if ((mark.line == line || mark.line + 1 == line) && mark.rule == id)
      return true;
  }
  return false;
}

std::vector<Problem> findProblems(const std::vector<ModuleSummary>& modules,
                                  const CrossReference& xref, const RuleSet& rules) {
  return ProblemFinder(modules, xref, rules).find();
}

}  // namespace brenn::configuration
