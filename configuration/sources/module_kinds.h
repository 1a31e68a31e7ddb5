// The metadata kinds whose objects have modules, with the words that name them in paths: the
// plural folder word of the exported-to-files layout and the singular word of the reader's
// dotted file names, each in English and Russian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text.h"

namespace brenn::configuration {

using platform::Text;
using platform::TextView;

/// How the cross-reference and the graph treat the modules of a kind.
enum class ModuleRole {
  /// Called as Module.Procedure by every other module.
  Common,
  /// The reader's interface call files: callers only.
  Interface,
  /// Objects, forms, registers and the rest.
  Object,
  /// A file whose path names no kind.
  Unknown,
};

struct ModuleKind {
  const char16_t* englishPlural;
  const char16_t* russianPlural;
  const char16_t* englishSingular;
  const char16_t* russianSingular;
  ModuleRole role;
};

/// True when the names are equal without regard to letter case, as the host compares names.
bool sameName(TextView a, TextView b);

/// A hash of a name that ignores letter case as sameName does; `seed` tells apart names of
/// different scopes.
uint32_t caselessHash(TextView name, uint32_t seed = 0);

/// Hash and equality of names without regard to letter case, for hash tables keyed by views.
struct CaselessHash {
  size_t operator()(TextView name) const { return caselessHash(name); }
};
struct CaselessEqual {
  bool operator()(TextView a, TextView b) const { return sameName(a, b); }
};

/// The kind named by any of its four words, compared without regard to letter case; null when
/// no kind is.
const ModuleKind* findModuleKind(TextView word);

/// The kind whose English plural word is `plural` exactly; the kinds' canonical name.
const ModuleKind* kindByPlural(TextView plural);

/// Every kind, for the tests that hold the table against the analyzer's language tables.
const ModuleKind* moduleKinds(size_t& count);

/// The English name of a module word of either language ("МодульМенеджера" gives
/// "ManagerModule"); empty when it is none of the known ones.
Text canonicalModuleWord(TextView word);

}  // namespace brenn::configuration
