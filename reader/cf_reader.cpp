// The order of the whole read and the entry lookup it is built on.
#include "reader/cf_reader.h"

#include "reader/block_reader.h"
#include "reader/cf_format.h"
#include "reader/interface_files.h"

namespace tarvik {
bool CfReader::read(platform::TextView cfPath) {
  if (!file_.open(cfPath))
    return setError(u"Ошибка открытия файла. %s", file_.errorText());
  return read(file_);
}

bool CfReader::read(ByteSource& source) {
  source_ = &source;
  if (!openContainer(source) || !readEntry(u"root"))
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
  return true;
}

bool CfReader::openContainer(ByteSource& source) {
  if (source.size() < kMinFileSize)
    return setError(u"Размер файла меньше допустимого");
  uint8_t header[kFileHeaderSize];
  const size_t delivered = source.readAt(0, header, kFileHeaderSize);
  if (delivered != kFileHeaderSize)
    return setError(u"Ошибка чтения файла по адресу %d: прочитано %d байт из %d", 0, delivered,
                    kFileHeaderSize);
  const uint8_t* count = header + kEntryCountOffset;
  CfBlock table;
  table.isEntryTable = true;
  table.expectedEntries = uint32_t{count[0]} | uint32_t{count[1]} << 8 | uint32_t{count[2]} << 16 |
                          uint32_t{count[3]} << 24;
  if (!readBlock(source, table, kTableAddress))
    return setError(u"Ошибка чтения блока метаданных. %s", table.errorText.text());
  return entries_.load(source, table, table.expectedEntries, errorText_);
}

bool CfReader::readEntry(platform::TextView name) {
  const EntryRecord* entry = entries_.find(name);
  if (!entry)
    return setError(u"Не найден блок %s", name);
  CfBlock block;
  if (!readBlock(*source_, block, entry->dataAddress))
    return setError(u"Ошибка при чтении блока %s. %s", name, block.errorText.text());
  if (!inflated_.inflateInto(block.data.data(), block.data.size()))
    return setError(u"Ошибка при разархивировании блока %s по адресу %d", name, entry->dataAddress);
  return true;
}

bool CfReader::readModuleNames() {
  for (ObjectRef& module : moduleRefs_) {
    if (!readEntry(module.id))
      return setError(u"Ошибка при чтении блока с информацией об общем модуле с идентификатором %s",
                      module.id);
    const std::optional<platform::Text> name = takeQuotedName(inflated_.text());
    if (!name)
      return setError(u"Ошибка при определении имени общего модуля с идентификатором %s",
                      module.id);
    module.name = *name;
  }
  return true;
}

bool CfReader::readInterfaces() {
  CallExtractor extractor(moduleRefs_);
  for (uint32_t i = 0; i < interfaceRefs_.size(); ++i) {
    ObjectRef& target = interfaceRefs_[i];
    if (!readEntry(target.id))
      return setError(u"Ошибка при чтении блока с информацией об интерфейсе с идентификатором %s",
                      target.id);
    const std::optional<platform::Text> name = takeQuotedName(inflated_.text());
    if (!name)
      return setError(u"Ошибка при определении имени интерфейса с идентификатором %s", target.id);
    target.name = *name;
    if (!readEntry(target.id + u".0"))
      return setError(u"Ошибка при чтении вызовах в интерфейсе %s (%s)", target.id, target.name);
    extractor.extract(inflated_.text(), i, interfaceCalls_);
  }
  return true;
}

bool CfReader::writeInterfaceFiles(platform::TextView outputDir) {
  callCount_ = static_cast<uint32_t>(interfaceCalls_.size());
  return tarvik::writeInterfaceFiles(outputDir, interfaceRefs_, interfaceCalls_, filesCreated_,
                                     errorText_);
}

}  // namespace tarvik
