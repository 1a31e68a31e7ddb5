// Which module of a configuration a file holds, told from its path alone.
#pragma once

#include <vector>

#include "configuration/sources/module_kinds.h"
#include "platform/text.h"

namespace brenn::configuration {

struct ModuleIdentity {
  /// Null when the path places no module of a kind; the object is then the file's stem, or the
  /// whole path for a module file of a layout not known (see isModuleFileName).
  const ModuleKind* kind = nullptr;
  /// The object's name; empty for the configuration's own modules.
  Text object;
  /// Which of the object's modules, in English: "ObjectModule", "ManagerModule", ...,
  /// "Forms.<Form>", "Commands.<Command>", a configuration module's word; empty for the one module
  /// of an object that has one (a common module, common form, common command, service,
  /// interface).
  Text module;

  ModuleRole role() const { return kind ? kind->role : ModuleRole::Unknown; }
  /// The module's identity, unique in the configuration and the same on every route:
  /// "CommonModules.Склад", "Catalogs.Товары.ManagerModule", "Documents.Заказ.Forms.Форма",
  /// "Configuration.SessionModule", with the English plural kind word; the object alone when the
  /// kind is unknown. Two files hold the same module when their names agree without regard to
  /// case.
  Text name() const;
  /// True when `name` is the name of the module or a short form of it, without regard to case:
  /// the object's name ("Склад" for "CommonModules.Склад") or the name without its kind word
  /// ("Товары.ObjectModule", "SessionModule").
  bool isNamedBy(TextView name) const;
};

/// Recognises, without regard to letter case, the modules of the exported-to-files layout, which
/// end their paths in "<Kind>/<Name>/Ext/<Module>.<ext>", ".../Forms/<Form>/Ext/Form/Module.<ext>",
/// ".../Commands/<Command>/Ext/CommandModule.<ext>", "CommonForms/<Name>/Ext/Form/Module.<ext>",
/// "CommonCommands/<Name>/Ext/CommandModule.<ext>" and "Ext/<ConfigurationModule>.<ext>", and the
/// dotted "<Kind>.<Name>.<Module>.txt" of the reader's files, kind words of either language;
/// anything else is a module of unknown kind. Both "/" and "\\" separate folders.
ModuleIdentity identifyModule(TextView path);

/// True for what the exported-to-files layout names a module file: a name ending in "Module"
/// before its extension, inside an Ext folder.
bool isModuleFileName(TextView path);

/// The parts of a dotted name ("Справочники.Товары.Найти" gives three); one part without a dot.
std::vector<TextView> splitAtDots(TextView name);

/// The name upper-cased, for looking modules up and pairing them.
Text lookupKey(const ModuleIdentity& identity);

}  // namespace brenn::configuration
