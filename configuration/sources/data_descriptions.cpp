// Data descriptions: the path beside the module, then a scan for the few tags that name data.
#include "configuration/sources/data_descriptions.h"

#include "analyzer/name_hash.h"
#include "platform/file_contents.h"

namespace brenn::configuration {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Where the last `count` parts of `path` begin (the separator before them), or npos when it has
// fewer.
size_t lastParts(const std::string& path, int count) {
  size_t at = path.size();
  for (; count > 0; --count) {
    while (at > 0 && !isSeparator(path[at - 1]))
      --at;
    if (at == 0)
      return std::string::npos;
    --at;
  }
  return at;
}

// The part of `path` from `begin` (after a separator) to the next separator.
std::string_view partAt(const std::string& path, size_t begin) {
  size_t end = begin;
  while (end < path.size() && !isSeparator(path[end]))
    ++end;
  return std::string_view(path).substr(begin, end - begin);
}

bool samePart(std::string_view part, const char16_t* word) {
  return sameName(platform::utf8ToUtf16(part), word);
}

// The text from `from` to the next `close`; `end` is where `close` begins, npos when nowhere.
std::string_view between(std::string_view text, size_t from, std::string_view close, size_t& end) {
  end = text.find(close, from);
  return end == std::string_view::npos ? std::string_view() : text.substr(from, end - from);
}

// A tag's name is followed by a space, a line end or its end.
bool tagAt(std::string_view xml, size_t at, std::string_view tag) {
  if (xml.compare(at, tag.size(), tag) != 0 || at + tag.size() >= xml.size())
    return false;
  const char after = xml[at + tag.size()];
  return after == ' ' || after == '>' || after == '\r' || after == '\n' || after == '\t';
}

void formNames(std::string_view xml, std::vector<Text>& names) {
  constexpr std::string_view kOpen = "<Attribute name=\"";
  for (size_t at = xml.find(kOpen); at != std::string_view::npos; at = xml.find(kOpen, at)) {
    size_t end = 0;
    const std::string_view name = between(xml, at + kOpen.size(), "\"", end);
    if (end == std::string_view::npos)
      return;
    if (!name.empty())
      names.push_back(platform::utf8ToUtf16(name));
    at = end;
  }
}

// The first <Name> after an object's <Attribute> or <TabularSection> is its own; the attributes
// within a tabular section are its columns, not names of the object.
void objectNames(std::string_view xml, std::vector<Text>& names) {
  constexpr std::string_view kClose = "</TabularSection>";
  constexpr std::string_view kName = "<Name>";
  int tabularDepth = 0;
  bool named = false;
  for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
    if (tagAt(xml, at, "<TabularSection")) {
      named = tabularDepth == 0;
      ++tabularDepth;
    } else if (xml.compare(at, kClose.size(), kClose) == 0) {
      tabularDepth = tabularDepth > 0 ? tabularDepth - 1 : 0;
    } else if (tagAt(xml, at, "<Attribute")) {
      named = tabularDepth == 0;
    } else if (named && xml.compare(at, kName.size(), kName) == 0) {
      size_t end = 0;
      const std::string_view name = between(xml, at + kName.size(), "</Name>", end);
      if (end == std::string_view::npos)
        return;
      if (!name.empty())
        names.push_back(platform::utf8ToUtf16(name));
      named = false;
    }
  }
}

}  // namespace

DescriptionKind dataKindOf(const ModuleIdentity& identity) {
  if (TextView(identity.module).substr(0, 6) == u"Forms." ||
      (identity.kind && TextView(identity.kind->englishPlural) == u"CommonForms"))
    return DescriptionKind::Form;
  return identity.module == u"ObjectModule" ? DescriptionKind::Object : DescriptionKind::None;
}

DescriptionKind descriptionOf(const std::string& path, const ModuleIdentity& identity,
                              std::string& descriptionPath) {
  const DescriptionKind kind = dataKindOf(identity);
  if (kind == DescriptionKind::Form) {
    // .../Ext/Form/Module.<ext>
    const size_t form = lastParts(path, 2);
    const size_t ext = lastParts(path, 3);
    if (form == std::string::npos || ext == std::string::npos ||
        !samePart(partAt(path, form + 1), u"Form") || !samePart(partAt(path, ext + 1), u"Ext"))
      return DescriptionKind::None;
    descriptionPath = path.substr(0, form + 1) + "Form.xml";
    return DescriptionKind::Form;
  }
  if (kind == DescriptionKind::Object) {
    // <Kind>/<N>/Ext/ObjectModule.<ext>
    const size_t ext = lastParts(path, 2);
    if (ext == std::string::npos || ext == 0 || !samePart(partAt(path, ext + 1), u"Ext"))
      return DescriptionKind::None;
    descriptionPath = path.substr(0, ext) + ".xml";
    return DescriptionKind::Object;
  }
  return DescriptionKind::None;
}

std::vector<Text> describedNames(std::string_view xml, DescriptionKind kind) {
  std::vector<Text> names;
  if (kind == DescriptionKind::Form)
    formNames(xml, names);
  else if (kind == DescriptionKind::Object)
    objectNames(xml, names);
  return names;
}

std::vector<Text> readDescribedNames(const std::string& path, const ModuleIdentity& identity) {
  std::string descriptionPath;
  const DescriptionKind kind = descriptionOf(path, identity, descriptionPath);
  if (kind == DescriptionKind::None)
    return {};
  std::string xml;
  platform::ErrorText unread;
  if (!platform::readFileContents(platform::pathFromBytes(descriptionPath), xml, unread,
                                  platform::kAnyLength))
    return {};
  return describedNames(xml, kind);
}

}  // namespace brenn::configuration
