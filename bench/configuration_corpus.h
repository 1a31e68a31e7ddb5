// A generated configuration: corpus modules placed as the exported-to-files layout places a
// configuration's modules, for timing the whole-configuration answers.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

struct ConfigurationModule {
  /// Relative, in the exported-to-files layout.
  std::string path;
  /// Corpus module `number`'s text.
  std::string text;
};

/// Module `number`: the corpus's two called common modules first (with the procedures the corpus
/// calls in them before their corpus text), then the configuration's four own modules, then every
/// tenth module a common module of its own, the others in turn a module of each other kind the
/// export places (objects' modules, forms, commands, services, settings storages) or an object
/// module of a document.
ConfigurationModule configurationModule(size_t number);

}  // namespace bench
