// The descriptions of forms and objects in the exported-to-files layout, for the names a form
// module or an object module sees as its own: the form's attributes, the object's attributes and
// tabular sections.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "configuration/sources/module_identity.h"
#include "platform/text.h"

namespace brenn::configuration {

/// The kind of description a module has, and so how its names are written.
enum class DescriptionKind { None, Form, Object };

/// What kind of data a module of `identity` sees as its own names: a form's (the module of a form
/// of an object or of a common form), an object's (an object module), or none.
DescriptionKind dataKindOf(const ModuleIdentity& identity);

/// What describes the module at `path` (UTF-8 or the path's bytes), `identity`: for
/// ".../Forms/<F>/Ext/Form/Module.<ext>" and "CommonForms/<N>/Ext/Form/Module.<ext>" the form's
/// ".../Ext/Form.xml", for "<Kind>/<N>/Ext/ObjectModule.<ext>" the object's "<Kind>/<N>.xml";
/// `descriptionPath` is then set. None for other modules and other layouts.
DescriptionKind descriptionOf(const std::string& path, const ModuleIdentity& identity,
                              std::string& descriptionPath);

/// The names a description of `kind` gives, in its order: a form's `<Attribute name="...">`, an
/// object's attributes and tabular sections (the `<Name>` of their properties), leaving out the
/// attributes of its tabular sections. The text is scanned for these tags only, not parsed.
std::vector<Text> describedNames(std::string_view xml, DescriptionKind kind);

/// The names the description of the module at `path` gives; none where it has none or the file
/// cannot be read.
std::vector<Text> readDescribedNames(const std::string& path, const ModuleIdentity& identity);

}  // namespace brenn::configuration
