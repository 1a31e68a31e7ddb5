// Module identity: the path's last parts matched against a table of layouts, or the dotted file
// name, their kind words looked up among the kinds with modules.
#include "configuration/sources/module_identity.h"

#include <iterator>
#include <vector>

#include "platform/letters.h"

namespace brenn::configuration {
namespace {

std::vector<TextView> splitPath(TextView path) {
  std::vector<TextView> parts;
  size_t begin = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == u'/' || path[i] == u'\\') {
      if (i > begin)
        parts.push_back(path.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  return parts;
}

TextView stemOf(TextView fileName) {
  const size_t dot = fileName.rfind(u'.');
  return dot == 0 || dot == TextView::npos ? fileName : fileName.substr(0, dot);
}

// One way the exported-to-files layout places a module.
struct Layout {
  /// The last parts of the path, the file's stem last: folder and file words, compared without
  /// regard to letter case, and <kind>, <object>, <name> (a form's or command's) and <module>
  /// (the file, its stem a module word of `place`). A layout without <kind> places the
  /// configuration's own modules.
  const char16_t* parts;
  /// The English plural of the one kind that has the layout; null for every kind.
  const char16_t* onlyKind;
  ModulePlace place;
  /// What the module is called, before the <name> part of a layout that has one; a layout with
  /// neither <name> nor <module> places the object's one module.
  const char16_t* prefix;
};

// Tried in this order; the first that fits the end of a path places its module.
constexpr Layout kLayouts[] = {
    {u"<kind>/<object>/Forms/<name>/Ext/Form/Module", nullptr, ModulePlace::Own, u"Forms."},
    {u"<kind>/<object>/Commands/<name>/Ext/CommandModule", nullptr, ModulePlace::Own, u"Commands."},
    {u"<kind>/<object>/Ext/Form/Module", u"CommonForms", ModulePlace::Own, u""},
    {u"<kind>/<object>/Ext/CommandModule", u"CommonCommands", ModulePlace::Own, u""},
    {u"<kind>/<object>/Ext/Module", nullptr, ModulePlace::Own, u""},
    {u"<kind>/<object>/Ext/<module>", nullptr, ModulePlace::Object, u""},
    {u"Ext/<module>", nullptr, ModulePlace::Configuration, u""},
};

// The module `layout`, whose parts are `pattern`, places at the end of `parts`, which end with the
// file name; false when the layout does not fit.
bool fromLayout(const Layout& layout, const std::vector<TextView>& pattern,
                const std::vector<TextView>& parts, ModuleIdentity& identity) {
  if (parts.size() < pattern.size())
    return false;
  const TextView* const path = parts.data() + parts.size() - pattern.size();
  ModuleIdentity found;
  found.kind = &configurationKind();
  found.module = layout.prefix;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const TextView part = i + 1 == pattern.size() ? stemOf(path[i]) : path[i];
    if (pattern[i] == u"<kind>") {
      found.kind = findModuleKind(part);
      if (!found.kind ||
          (layout.onlyKind && found.kind->englishPlural != TextView(layout.onlyKind)))
        return false;
    } else if (pattern[i] == u"<object>") {
      found.object = Text(part);
    } else if (pattern[i] == u"<name>") {
      found.module += part;
    } else if (pattern[i] == u"<module>") {
      const ModuleWord* word = findModuleWord(part);
      if (!word || word->place != layout.place)
        return false;
      found.module = word->english;
    } else if (!sameName(part, pattern[i])) {
      return false;
    }
  }
  identity = std::move(found);
  return true;
}

bool fromLayouts(const std::vector<TextView>& parts, ModuleIdentity& identity) {
  // Each layout's parts, split once.
  static const std::vector<std::vector<TextView>> kPatterns = [] {
    std::vector<std::vector<TextView>> patterns;
    for (const Layout& layout : kLayouts)
      patterns.push_back(splitPath(layout.parts));
    return patterns;
  }();
  for (size_t i = 0; i < std::size(kLayouts); ++i) {
    if (fromLayout(kLayouts[i], kPatterns[i], parts, identity))
      return true;
  }
  return false;
}

// "<Kind>.<Name>.<Module>.<ext>", as the reader names its files.
bool fromDottedName(TextView fileName, ModuleIdentity& identity) {
  const std::vector<TextView> parts = splitAtDots(fileName);
  if (parts.size() != 4 || parts[1].empty())
    return false;
  const ModuleKind* kind = findModuleKind(parts[0]);
  const ModuleWord* word = findModuleWord(parts[2]);
  if (!kind || !word || word->place == ModulePlace::Configuration)
    return false;
  identity.kind = kind;
  identity.object = Text(parts[1]);
  identity.module = word->place == ModulePlace::Own ? Text() : Text(word->english);
  return true;
}

bool endsWithModule(TextView stem) {
  constexpr TextView kModule = u"Module";
  return stem.size() >= kModule.size() &&
         sameName(stem.substr(stem.size() - kModule.size()), kModule);
}

}  // namespace

std::vector<TextView> splitAtDots(TextView name) {
  std::vector<TextView> parts;
  size_t begin = 0;
  for (size_t dot = name.find(u'.'); dot != TextView::npos; dot = name.find(u'.', begin)) {
    parts.push_back(name.substr(begin, dot - begin));
    begin = dot + 1;
  }
  parts.push_back(name.substr(begin));
  return parts;
}

Text ModuleIdentity::name() const {
  if (!kind)
    return object;
  Text name = kind->englishPlural;
  for (const Text* part : {&object, &module}) {
    if (!part->empty())
      name += u"." + *part;
  }
  return name;
}

bool ModuleIdentity::isNamedBy(TextView wanted) const {
  const Text full = name();
  if (sameName(full, wanted) || (!object.empty() && sameName(object, wanted)))
    return true;
  const size_t kindWord = kind ? TextView(kind->englishPlural).size() + 1 : 0;
  return kind && full.size() > kindWord && sameName(TextView(full).substr(kindWord), wanted);
}

ModuleIdentity identifyModule(TextView path) {
  const std::vector<TextView> parts = splitPath(path);
  ModuleIdentity identity;
  if (parts.empty())
    return identity;
  if (fromLayouts(parts, identity) || fromDottedName(parts.back(), identity))
    return identity;
  // A module of a layout not known keeps its whole path, so that no two of them share a name.
  identity.object = isModuleFileName(path) ? Text(path) : Text(stemOf(parts.back()));
  return identity;
}

bool isModuleFileName(TextView path) {
  const std::vector<TextView> parts = splitPath(path);
  if (parts.size() < 2 || !endsWithModule(stemOf(parts.back())))
    return false;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (sameName(parts[i], u"Ext"))
      return true;
  }
  return false;
}

Text lookupKey(const ModuleIdentity& identity) { return platform::upperText(identity.name()); }

}  // namespace brenn::configuration
