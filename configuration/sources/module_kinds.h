// The metadata kinds whose objects have modules, as paths name them: the plural folder word of the
// exported-to-files layout and the singular word of the reader's dotted file names, each in
// English and Russian, and the module words of either language.
#pragma once

#include "analyzer/metadata_kinds.h"
#include "analyzer/name_hash.h"
#include "platform/text.h"

namespace brenn::configuration {

using platform::Text;
using platform::TextView;

using ModuleKind = MetadataKind;

/// Which module of what a module word names.
enum class ModulePlace {
  /// The one module of an object that has one: a common module's, a command's, a service's.
  Own,
  /// One of the modules of an object: its object, manager, record set or value manager module.
  Object,
  /// One of the configuration's own modules, in the root Ext folder.
  Configuration,
};

struct ModuleWord {
  const char16_t* english;
  const char16_t* russian;
  ModulePlace place;
};

/// The kind with modules named by any of its four words, compared without regard to letter case;
/// null when no such kind is.
const ModuleKind* findModuleKind(TextView word);

/// The module word `word` is in either language, without regard to letter case ("МодульМенеджера"
/// and "managermodule" give ManagerModule); null when it is none of the known ones.
const ModuleWord* findModuleWord(TextView word);

/// The configuration itself as the kind of its own modules ("Configuration.SessionModule"). It is
/// no kind of objects, so no folder word names it.
const ModuleKind& configurationKind();

}  // namespace brenn::configuration
