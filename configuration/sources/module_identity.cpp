// Module identity: the path's last folders, or the dotted file name, matched against the kind
// words.
#include "configuration/sources/module_identity.h"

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

// "<Kind>/<Name>/Ext/<Module>.<ext>" and the two form layouts; parts end with the file name.
bool fromLayout(const std::vector<TextView>& parts, ModuleIdentity& identity) {
  const size_t n = parts.size();
  auto at = [&](size_t fromEnd) { return parts[n - 1 - fromEnd]; };
  auto kindAt = [&](size_t fromEnd) { return n > fromEnd ? findModuleKind(at(fromEnd)) : nullptr; };
  if (n >= 7 && sameName(at(1), u"Form") && sameName(at(2), u"Ext") && sameName(at(4), u"Forms") &&
      kindAt(6)) {
    identity = make(kindAt(6), at(5), u"Forms." + Text(at(3)));
    return true;
  }
  if (n >= 5 && sameName(at(1), u"Form") && sameName(at(2), u"Ext") && kindAt(4) &&
      kindAt(4)->englishPlural == TextView(u"CommonForms")) {
    identity = make(kindAt(4), at(3), u"Form");
    return true;
  }
  if (n >= 4 && sameName(at(1), u"Ext") && kindAt(3)) {
    const Text known = canonicalModuleWord(stemOf(at(0)));
    identity = make(kindAt(3), at(2), known.empty() ? Text(stemOf(at(0))) : known);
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
  if (fromLayout(parts, identity) || fromDottedName(parts.back(), identity))
    return identity;
  identity.object = Text(stemOf(parts.back()));
  return identity;
}

Text lookupKey(const ModuleIdentity& identity) { return platform::upperText(identity.key()); }

}  // namespace brenn::configuration
