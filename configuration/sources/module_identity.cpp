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

ModuleIdentity make(const ModuleKind* kind, TextView object, Text module) {
  ModuleIdentity identity;
  identity.kind = kind;
  identity.object = Text(object);
  identity.module = std::move(module);
  return identity;
}

// How a layout names the module of its file.
enum class ModuleNaming {
  /// The file's stem: its English module word, or the stem as it stands.
  kByFile,
  /// The layout's word followed by the <name> part: "Forms.<Form>".
  kByName,
  /// The layout's word: "Form".
  kFixed,
};

// One way the exported-to-files layout places a module.
struct Layout {
  /// The last parts of the path: folder words, compared without regard to letter case, and
  /// <kind>, <object>, <name> (a form's) and <file>.
  const char16_t* parts;
  /// The English plural of the one kind that has the layout; null for every kind.
  const char16_t* onlyKind;
  ModuleNaming naming;
  const char16_t* word;
};

// Tried in this order; the first that fits the end of a path names its module.
constexpr Layout kLayouts[] = {
    {u"<kind>/<object>/Forms/<name>/Ext/Form/<file>", nullptr, ModuleNaming::kByName, u"Forms."},
    {u"<kind>/<object>/Ext/Form/<file>", u"CommonForms", ModuleNaming::kFixed, u"Form"},
    {u"<kind>/<object>/Ext/<file>", nullptr, ModuleNaming::kByFile, nullptr},
};

// The module `layout`, whose parts are `pattern`, places at the end of `parts`, which end with the
// file name; false when the layout does not fit.
bool fromLayout(const Layout& layout, const std::vector<TextView>& pattern,
                const std::vector<TextView>& parts, ModuleIdentity& identity) {
  if (parts.size() < pattern.size())
    return false;
  const TextView* const path = parts.data() + parts.size() - pattern.size();
  const ModuleKind* kind = nullptr;
  TextView object, name, file;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u"<kind>") {
      kind = findModuleKind(path[i]);
      if (!kind || (layout.onlyKind && kind->englishPlural != TextView(layout.onlyKind)))
        return false;
    } else if (pattern[i] == u"<object>") {
      object = path[i];
    } else if (pattern[i] == u"<name>") {
      name = path[i];
    } else if (pattern[i] == u"<file>") {
      file = path[i];
    } else if (!sameName(path[i], pattern[i])) {
      return false;
    }
  }
  switch (layout.naming) {
  case ModuleNaming::kByFile: {
    const Text known = canonicalModuleWord(stemOf(file));
    identity = make(kind, object, known.empty() ? Text(stemOf(file)) : known);
    return true;
  }
  case ModuleNaming::kByName:
    identity = make(kind, object, layout.word + Text(name));
    return true;
  case ModuleNaming::kFixed:
    identity = make(kind, object, layout.word);
    return true;
  }
  return false;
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
  const Text module = canonicalModuleWord(parts[2]);
  if (!kind || module.empty())
    return false;
  identity = make(kind, parts[1], module);
  return true;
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

Text ModuleIdentity::key() const {
  if (!kind)
    return object;
  return Text(kind->englishPlural) + u"." + object + u"." + module;
}

Text ModuleIdentity::name() const {
  if (!kind || module != u"Module")
    return key();
  return Text(kind->englishPlural) + u"." + object;
}

ModuleIdentity identifyModule(TextView path) {
  const std::vector<TextView> parts = splitPath(path);
  ModuleIdentity identity;
  if (parts.empty())
    return identity;
  if (fromLayouts(parts, identity) || fromDottedName(parts.back(), identity))
    return identity;
  identity.object = Text(stemOf(parts.back()));
  return identity;
}

Text lookupKey(const ModuleIdentity& identity) { return platform::upperText(identity.key()); }

}  // namespace brenn::configuration
