// Which module of a configuration a file holds, told from its path alone.
#pragma once

#include <vector>

#include "configuration/sources/module_kinds.h"
#include "platform/text.h"

namespace brenn::configuration {

struct ModuleIdentity {
  /// Null when the path names no kind; the object is then the file's stem.
  const ModuleKind* kind = nullptr;
  Text object;
  /// "Module", "ObjectModule", "ManagerModule", ... in English; "Form" for a common form's
  /// module and "Forms.<Form>" for a form of an object; empty when the kind is unknown.
  Text module;

  ModuleRole role() const { return kind ? kind->role : ModuleRole::Unknown; }
  /// "<Kind>.<Object>.<Module>" with the English plural kind word; the stem when the kind is
  /// unknown. Two files hold the same module when their keys agree without regard to case.
  Text key() const;
  /// The key without a trailing ".Module": "CommonModules.Склад", "Catalogs.Товары.ManagerModule".
  Text name() const;
};

/// Recognises, without regard to letter case, "<Kind>/<Name>/Ext/<Module>.<ext>",
/// "<Kind>/<Name>/Forms/<Form>/Ext/Form/Module.<ext>", "CommonForms/<Name>/Ext/Form/Module.<ext>"
/// and the dotted "<Kind>.<Name>.<Module>.txt" of the reader's files, kind words of either
/// language; anything else is a module of unknown kind named by the stem. Both "/" and "\\"
/// separate folders.
ModuleIdentity identifyModule(TextView path);

/// The parts of a dotted name ("Справочники.Товары.Найти" gives three); one part without a dot.
std::vector<TextView> splitAtDots(TextView name);

/// The key upper-cased, for looking modules up and pairing them.
Text lookupKey(const ModuleIdentity& identity);

}  // namespace brenn::configuration
