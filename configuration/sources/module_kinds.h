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

/// The kind with modules named by any of its four words, compared without regard to letter case;
/// null when no such kind is.
const ModuleKind* findModuleKind(TextView word);

/// The English name of a module word of either language ("МодульМенеджера" gives
/// "ManagerModule"); empty when it is none of the known ones.
Text canonicalModuleWord(TextView word);

}  // namespace brenn::configuration
