// For each module, the calls that look a procedure's name up in it, by the name's hash: the calls
// a change of the module's definitions may resolve otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/call_resolver.h"

namespace brenn::configuration {

/// A call of a module, by the module's index and the call's among its calls.
struct CallRef {
  int32_t module = 0;
  int32_t call = 0;

  bool operator<(const CallRef& other) const {
    return module != other.module ? module < other.module : call < other.call;
  }
  bool operator==(const CallRef& other) const {
    return module == other.module && call == other.call;
  }
};

class CallDependents {
 public:
  CallDependents() = default;
  /// The lookups of every call of `modules`, made by `resolver`.
  CallDependents(const std::vector<ModuleSummary>& modules, const CallResolver& resolver);

  /// Appends the calls that look `name` up in `module`, in module and call order; a call of
  /// another name of the same hash comes with them, which only resolves it once more.
  void appendNaming(int32_t module, TextView name, std::vector<CallRef>& calls) const;
  /// Appends every call that looks a name up in `module`.
  void appendAll(int32_t module, std::vector<CallRef>& calls) const;
  /// Takes the lookups of modules[module]'s calls in place of those its calls had.
  void replaceCallsOf(const std::vector<ModuleSummary>& modules, int32_t module,
                      const CallResolver& resolver);

 private:
  struct Entry {
    uint32_t hash = 0;
    CallRef call;

    bool operator<(const Entry& other) const {
      return hash != other.hash ? hash < other.hash : call < other.call;
    }
  };

  // The entries of `module`'s calls, each beside the module it looks into.
  static std::vector<std::pair<int32_t, Entry>> lookupsOf(const std::vector<ModuleSummary>& modules,
                                                          int32_t module,
                                                          const CallResolver& resolver);

  /// into_[module]: the calls that look into the module, in the order of Entry.
  std::vector<std::vector<Entry>> into_;
  /// lookedInto_[module]: the modules its calls look into, in order, each once.
  std::vector<std::vector<int32_t>> lookedInto_;
};

}  // namespace brenn::configuration
