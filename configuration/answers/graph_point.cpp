// Graph points: a module by its identity or short name, else a procedure of one, and the nearest
// names offered for what names neither.
#include "configuration/answers/graph_point.h"

#include <algorithm>

#include "configuration/analysis/module_lookup.h"
#include "configuration/answers/nearest_names.h"

namespace brenn::configuration {
namespace {

// The modules `name` stands for: the one whose identity it is, or those whose short name it is.
std::vector<int32_t> modulesNamed(const std::vector<ModuleSummary>& modules, TextView name) {
  return lookUpModule(modules, name).modules;
}

bool failWithCandidates(const std::vector<ModuleSummary>& modules, TextView name,
                        const std::vector<int32_t>& candidates, platform::ErrorText& error) {
  return error.fail(u"%s names more than one module: %s", name,
                    candidateNames(modules, ModuleLookup{candidates}));
}

// Names are compared by sameName, so "ЗАКРЫТЬ" finds "Закрыть".
bool definesProcedure(const ModuleSummary& module, TextView procedure) {
  return std::any_of(
      module.definitions.begin(), module.definitions.end(),
      [&](const DefinitionSummary& definition) { return sameName(definition.name, procedure); });
}

bool failWithNearestModules(const std::vector<ModuleSummary>& modules, TextView name,
                            platform::ErrorText& error) {
  std::vector<NameCandidate> candidates;
  for (const ModuleSummary& module : modules) {
    const ModuleIdentity& identity = module.identity;
    // A module is shown by its full name but matched by its object's name too, so a mistyped short
    // name such as "Склд" still comes near "CommonModules.Склад".
    candidates.push_back({identity.name(), {identity.object, identity.name()}});
  }
  if (candidates.empty())
    return error.fail(u"no module is named %s: there are no modules", name);
  return error.fail(u"no module is named %s; the nearest names: %s", name,
                    listedNames(nearestNames(name, candidates)));
}

// The list of modules must not be empty, as its first one is named in the message; findGraphPoint
// returns earlier when it is.
bool failWithNearestProcedures(const std::vector<ModuleSummary>& modules,
                               const std::vector<int32_t>& named, TextView procedure,
                               platform::ErrorText& error) {
  std::vector<NameCandidate> candidates;
  for (int32_t m : named) {
    // Procedures of all the named modules are offered, each shown with its module but matched by
    // its bare name, so that the module's part does not count in the distance.
    for (const DefinitionSummary& definition : modules[m].definitions)
      candidates.push_back(
          {modules[m].identity.name() + u"." + definition.name, {definition.name}});
  }
  const Text module = modules[named.front()].identity.name();
  if (candidates.empty())
    return error.fail(u"%s has no procedure %s, nor any other", module, procedure);
  return error.fail(u"%s has no procedure %s; the nearest names: %s", module, procedure,
                    listedNames(nearestNames(procedure, candidates)));
}

}  // namespace

bool findGraphPoint(const std::vector<ModuleSummary>& modules, TextView name, GraphPoint& point,
                    platform::ErrorText& error) {
  // Clears what an earlier lookup left. After a failure the point may hold candidates or a
  // procedure, so it means something only when the result is true.
  point = {};
  if (name.empty())
    return error.fail(u"the name is empty; give a module, or a module and a procedure");
  // The whole name is tried as a module first because identities contain dots themselves:
  // "CommonModules.Склад" must not be split into a module and a procedure.
  point.modules = modulesNamed(modules, name);
  if (point.modules.size() > 1)
    return failWithCandidates(modules, name, point.modules, error);
  // The procedure stays empty here, which marks the point as the whole module.
  if (!point.modules.empty())
    return true;
  // The last dot parts the procedure from the module: "CommonModules.Склад.Закрыть" gives
  // "CommonModules.Склад" and "Закрыть".
  const size_t dot = name.rfind(u'.');
  const std::vector<int32_t> named =
      dot == TextView::npos ? std::vector<int32_t>{} : modulesNamed(modules, name.substr(0, dot));
  // A name without a dot always ends here, so below this the dot is a real position.
  if (named.empty())
    return failWithNearestModules(modules, dot == TextView::npos ? name : name.substr(0, dot),
                                  error);
  // The procedure keeps the caller's spelling, not the definition's.
  point.procedure = Text(name.substr(dot + 1));
  // The list is still empty at this point and takes only modules that define the procedure. With
  // "Склад.Остаток" and two modules called Склад, the one that has Остаток remains.
  for (int32_t module : named) {
    if (definesProcedure(modules[module], point.procedure))
      point.modules.push_back(module);
  }
  if (point.modules.empty())
    return failWithNearestProcedures(modules, named, point.procedure, error);
  // Of the modules a short name has, the procedure may tell the one meant.
  if (point.modules.size() > 1)
    return failWithCandidates(modules, name.substr(0, dot), point.modules, error);
  return true;
}

}  // namespace brenn::configuration
