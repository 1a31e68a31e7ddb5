// The order of the whole read.
#include "reader/cf_reader.h"

#include "reader/memory_guard.h"
#include "reader/module_source.h"

namespace tarvik {

// Reads a configuration by following names from entry to entry: root names the metadata entry, the
// metadata text gives the lists of modules and interfaces, and each listed identifier names
// further entries. Each of these reads overwrites the one inflated_ buffer, so an entry's text
// must be used before the next entry is read. The first failing step ends the read with its
// message in errorText_. Module names are taken before the interfaces, whose call extractor is
// built on the module list.
bool CfReader::read(platform::TextView cfPath) {
  if (!file_.open(cfPath))
    return setError(u"Ошибка открытия файла. %s", file_.errorText());
  return read(file_);
}

bool CfReader::read(ByteSource& source) {
  return withinMemory(errorText_, [&] { return readContainer(source); });
}

bool CfReader::readContainer(ByteSource& source) {
  if (!container_.open(source, entryCount_, errorText_) || !readEntry(u"root"))
    return false;
  const std::optional<platform::Text> metadataName = parseRoot(inflated_.text());
  if (!metadataName)
    return setError(u"Ошибка формата данных блока root");
  metadataName_ = *metadataName;
  if (!readEntry(metadataName_))
    return setError(u"Ошибка при чтении данных блока root %s", metadataName_);
  if (!findIdLists(inflated_.text(), moduleRefs_, interfaceRefs_, errorText_) ||
      !readModuleNames() || !readInterfaces())
    return false;
  interfaceCount_ = static_cast<uint32_t>(interfaceRefs_.size());
  moduleCount_ = static_cast<uint32_t>(moduleRefs_.size());
  uint64_t calls = 0;
  // The sum runs over the places in the list, not over the distinct objects: an interface with 3
  // calls that is listed twice adds 6.
  for (size_t position = 0; position < interfaceRefs_.size(); ++position)
    calls += interfaceCalls_[interfaceRefs_.objectAt(position)].callCount();
  callCount_ = static_cast<uint32_t>(calls);
  return true;
}

// Each distinct identifier is read once, in the order of its first place in the list: the first
// failure is the one a read of every place in list order meets first.
bool CfReader::readModuleNames() {
  for (uint32_t i = 0; i < moduleRefs_.objects().size(); ++i) {
    const platform::Text& id = moduleRefs_.objects()[i].id;
    if (!readEntry(id))
      return setError(u"Ошибка при чтении блока с информацией об общем модуле с идентификатором %s",
                      id);
    std::optional<platform::Text> name = takeQuotedName(inflated_.text());
    if (!name)
      return setError(u"Ошибка при определении имени общего модуля с идентификатором %s", id);
    moduleRefs_.setName(i, std::move(*name));
  }
  return true;
}

bool CfReader::readInterfaces() {
  CallExtractor extractor(moduleRefs_);
  for (uint32_t i = 0; i < interfaceRefs_.objects().size(); ++i) {
    const ObjectList::Object& target = interfaceRefs_.objects()[i];
    if (!readEntry(target.id))
      return setError(u"Ошибка при чтении блока с информацией об интерфейсе с идентификатором %s",
                      target.id);
    std::optional<platform::Text> name = takeQuotedName(inflated_.text());
    if (!name)
      return setError(u"Ошибка при определении имени интерфейса с идентификатором %s", target.id);
    // Must come before the calls are read: target refers to the stored object, so the message
    // below can show the name just set.
    interfaceRefs_.setName(i, std::move(*name));
    if (!readEntry(target.id + u".0"))
      return setError(u"Ошибка при чтении вызовах в интерфейсе %s (%s)", target.id, target.name);
    // Pushed for an interface without calls too, which keeps index i here equal to index i in
    // objects(); the sum in readContainer depends on it.
    interfaceCalls_.push_back(extractor.extract(inflated_.text()));
  }
  return true;
}

bool CfReader::readModuleSource(platform::TextView id, InflateBuffer& buffer, std::string& source,
                                platform::ErrorText& error) {
  // The qualified name is needed: inside the class the plain name finds this member instead of the
  // free function.
  return tarvik::readModuleSource(container_, id, buffer, source, error);
}

}  // namespace tarvik
