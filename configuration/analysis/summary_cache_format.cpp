// The cache format, in the bytes of cache_payload.h.
//
// A file: the magic "BRENNIDX", the format version (u32), the stamp (u32 length, bytes), the
// record count (u32), the file count (u32), the file table's length (u32) and CRC-32 (u32), and
// the CRC-32 of everything before it (u32); then the file table: for each file its path (u32
// length, bytes), its stamp (size, modified, changed, device and file number, u64 each) and the
// key of its bytes (16 bytes); then each record: its key (16 bytes), the lengths of the summary
// and of the text facts (u32 each), the CRC-32 of both (u32), the summary and the text facts;
// nothing after the last.
#include "configuration/analysis/summary_cache_format.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

#include "brennparser_version.h"
#include "platform/file_contents.h"

namespace brenn::configuration {
namespace {

// Its 8 bytes go out without a terminating zero, so the format version starts at byte 8. Both
// readers below compare these first and read nothing further when they differ.
constexpr std::string_view kMagic = "BRENNIDX";
/// Changes whenever the encoding of a summary or of the file does, or what a summary holds.
constexpr uint32_t kFormatVersion = 4;
/// A stamp is a version and a digest; anything far longer is not one.
constexpr uint32_t kLongestStamp = 4096;
/// The least a definition, call, warning and text of an encoded summary take, for the counts.
constexpr size_t kLeastDefinitionBytes = 26;
// Two empty texts, of which only the u32 length remains, and five numbers: 7 * 4 = 28. A least
// size set too high would make the reader refuse good payloads, so it has to follow each change of
// the fields.
constexpr size_t kLeastCallBytes = 28;
constexpr size_t kLeastWarningBytes = 12;
constexpr size_t kLeastTextBytes = 4;
constexpr size_t kLeastIgnoreBytes = 8;
// An empty path's length, the five stamp numbers and the key: 60 bytes. This and the least record
// below only bound what is reserved ahead, while the least sizes above go to the reader's count.
constexpr size_t kLeastFileBytes = 4 + 5 * 8 + 16;
constexpr size_t kLeastRecordBytes = 16 + 3 * 4;
/// What a writer gathers before it hands the bytes on: large enough for few writes, small beside
/// a workspace's summaries.
constexpr size_t kWritePiece = 4 << 20;

// The code digest comes before the comments digest, and readSplit relies on that order, as nothing
// in the bytes names a field.
void writeSplit(PayloadWriter& out, const PackedSplit& split) {
  out.digest(split.code);
  out.digest(split.comments);
}

PackedSplit readSplit(PayloadReader& in) {
  PackedSplit split;
  split.code = in.digest();
  split.comments = in.digest();
  return split;
}

void writeTexts(PayloadWriter& out, const std::vector<platform::SharedText>& texts) {
  out.number(static_cast<uint32_t>(texts.size()));
  for (const platform::SharedText& text : texts)
    out.text(text);
}

std::vector<platform::SharedText> readTexts(PayloadReader& in, platform::SharedTexts& shared) {
  // The count is checked against the least bytes a text takes before the vector is made, so a
  // damaged count cannot ask for memory the payload could never fill.
  std::vector<platform::SharedText> texts(in.count(kLeastTextBytes));
  for (platform::SharedText& text : texts)
    text = shared.shared(in.text());
  return texts;
}

// Fields go out bare, in an order readDefinition repeats exactly. Adding, dropping or moving one
// means changing both functions, kFormatVersion and, where the least size changes,
// kLeastDefinitionBytes.
void writeDefinition(PayloadWriter& out, const DefinitionSummary& definition) {
  out.text(definition.name);
  out.flag(definition.isFunction);
  out.flag(definition.isExport);
  out.signedNumber(definition.line);
  out.signedNumber(definition.lineFinish);
  out.digest(definition.md5);
  out.digest(definition.bodyMD5);
  writeTexts(out, definition.parameters);
  // One form per parameter, as the reader takes them.
  for (size_t i = 0; i < definition.parameters.size(); ++i) {
    // The list of forms may be shorter than that of the parameters: with three parameters and one
    // form, the second and third get a default-made form. Forms beyond the last parameter are not
    // written.
    const ParameterForm form =
        i < definition.parameterForms.size() ? definition.parameterForms[i] : ParameterForm();
    // The flag says whether a text follows, which keeps a parameter without a default apart from
    // one whose default is an empty text.
    out.flag(form.defaultValue.has_value());
    if (form.defaultValue)
      out.text(*form.defaultValue);
    out.flag(form.byValue);
  }
  writeTexts(out, definition.locals);
  writeSplit(out, definition.split);
}

DefinitionSummary readDefinition(PayloadReader& in, platform::SharedTexts& texts) {
  DefinitionSummary definition;
  definition.name = in.text();
  definition.isFunction = in.flag();
  definition.isExport = in.flag();
  definition.line = in.place();
  definition.lineFinish = in.place();
  definition.md5 = in.digest();
  definition.bodyMD5 = in.digest();
  definition.parameters = readTexts(in, texts);
  // No count of forms is stored: there is one for each parameter just read. After a failed read
  // none is made, and the failure itself comes out at the end of decodeSummary.
  definition.parameterForms.resize(in.ok() ? definition.parameters.size() : 0);
  for (ParameterForm& form : definition.parameterForms) {
    if (in.flag())
      form.defaultValue = texts.shared(in.text());
    form.byValue = in.flag();
  }
  definition.locals = readTexts(in, texts);
  definition.split = readSplit(in);
  return definition;
}

// All fields are written even when the block does not exist, so readBlock needs no branch and a
// block has the same fields in either case.
void writeBlock(PayloadWriter& out, const BlockSummary& block) {
  out.flag(block.exists);
  out.signedNumber(block.line);
  out.digest(block.md5);
  out.digest(block.bodyMD5);
  writeSplit(out, block.split);
}

BlockSummary readBlock(PayloadReader& in) {
  BlockSummary block;
  block.exists = in.flag();
  block.line = in.place();
  block.md5 = in.digest();
  block.bodyMD5 = in.digest();
  block.split = readSplit(in);
  return block;
}

// The key has no length before it, being 16 bytes in every file. The copy goes by what the reader
// returned and the key starts zeroed, so a failed read leaves no byte unset; callers learn of it
// from the reader's state.
DigestBytes readKey(PayloadReader& in) {
  DigestBytes key{};
  const std::string_view bytes = in.bytes(key.size());
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return key;
}

void writeKey(PayloadWriter& out, const DigestBytes& key) {
  out.bytes(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
}

// The table is built apart from the file because the header, which comes before it, must already
// hold its length and checksum.
std::string fileTableBytes(const std::vector<FileRecord>& files) {
  PayloadWriter out;
  for (const FileRecord& file : files) {
    out.number(static_cast<uint32_t>(file.path.size()));
    out.bytes(file.path);
    // The signed stamp numbers pass through u64 and are cast back on reading, so a negative one
    // survives: -1 is written as 64 set bits and read as -1 again.
    out.longNumber(static_cast<uint64_t>(file.stamp.size));
    out.longNumber(static_cast<uint64_t>(file.stamp.modified));
    out.longNumber(static_cast<uint64_t>(file.stamp.changed));
    out.longNumber(file.stamp.identity.device);
    out.longNumber(file.stamp.identity.file);
    writeKey(out, file.key);
  }
  return std::move(out.out());
}

// The file table of `count` files that `table` holds whole.
bool readFileTable(std::string_view table, uint32_t count, std::vector<FileRecord>& files) {
  PayloadReader in(table);
  files.clear();
  // The count comes from the file, so the table's size limits it: a table of 600 bytes reserves
  // room for 10 files at most, whatever the count says.
  files.reserve(std::min<size_t>(count, table.size() / kLeastFileBytes));
  while (in.ok() && files.size() < count) {
    FileRecord file;
    file.path = in.bytes(in.number());
    file.stamp.size = static_cast<int64_t>(in.longNumber());
    file.stamp.modified = static_cast<int64_t>(in.longNumber());
    file.stamp.changed = static_cast<int64_t>(in.longNumber());
    file.stamp.identity.device = in.longNumber();
    file.stamp.identity.file = in.longNumber();
    file.key = readKey(in);
    files.push_back(file);
  }
  // Both mismatches end here: a count too high runs the reader past the table, and one too low
  // leaves bytes over. The last entry pushed may be incomplete, so the list is of use only when
  // this is true.
  return in.atEnd();
}

// The records of a file after its file table: the count the header gave, and nothing after them.
bool readRecords(PayloadReader& in, uint32_t count, std::vector<CacheRecord>& records) {
  // Only the lengths are checked here, by walking from record to record. Checksums are stored for
  // decodeRecord, so that opening a large file does not mean summing all its summaries.
  records.clear();
  records.reserve(std::min<size_t>(count, in.left() / kLeastRecordBytes));
  while (in.ok() && records.size() < count) {
    CacheRecord record;
    record.key = readKey(in);
    const uint32_t summaryLength = in.number();
    const uint32_t factsLength = in.number();
    record.checksum = in.number();
    record.summary = in.bytes(summaryLength);
    record.textFacts = in.bytes(factsLength);
    records.push_back(record);
  }
  return in.atEnd();
}

}  // namespace

// Settings that change a summary are gathered into one labelled text, whose digest goes into the
// stamp. A new setting that changes summaries must be added here, or summaries made without it
// would be taken for current ones.
std::string analysisStamp(const AnalysisSettings& settings) {
  // A debug log is written only by an analysis.
  if (settings.convertBytes || settings.keepTexts || !settings.debugLog.empty())
    return {};
  // The label before each value keeps apart settings that hold the same name, such as a common
  // module and a search function. Switches that are off add nothing.
  Text described = u"contexts " + platform::utf8ToUtf16(std::to_string(settings.contexts));
  described += settings.is82 ? u"; 8.2" : u"";
  described += settings.findStringsAndCalls ? u"; strings and calls" : u"";
  described += settings.keepWarnings ? u"; warnings" : u"";
  if (!settings.textFacts.form.empty())
    described += u"; text facts " + platform::utf8ToUtf16(settings.textFacts.form);
  for (const Text& name : settings.commonModules)
    described += u"; common module " + name;
  for (const Text& name : settings.searchFunctions)
    described += u"; search function " + name;
  // The files are read at each call, so an edit to one changes the stamp even though its path
  // stays the same.
  for (const std::string& globals : settings.globalsFrom) {
    std::string bytes;
    platform::ErrorText error;
    if (!platform::readFileContents(platform::pathFromBytes(globals), bytes, error))
      return {};
    described += u"; globals " + platform::utf8ToUtf16(globals) + u" " + bytesDigest(bytes);
  }
  return "brenn " BRENNPARSER_VERSION " cache " + std::to_string(kFormatVersion) + " " +
         platform::utf16ToUtf8(digest(described));
}

// Each list is preceded by its count, and decodeSummary takes the same fields in the same order.
// The text of a module is not written, which is why analysisStamp gives no stamp when texts are to
// be kept.
std::string encodeSummary(const ModuleSummary& summary) {
  PayloadWriter out;
  out.flag(summary.parsed);
  out.text(summary.error);
  out.signedNumber(summary.errorPosition.line);
  out.signedNumber(summary.errorPosition.column);
  out.digest(summary.moduleMD5);
  out.digest(summary.bodyMD5);
  out.number(static_cast<uint32_t>(summary.definitions.size()));
  for (const DefinitionSummary& definition : summary.definitions)
    writeDefinition(out, definition);
  out.number(static_cast<uint32_t>(summary.calls.size()));
  for (const CallSummary& call : summary.calls) {
    out.text(call.name);
    out.signedNumber(call.type);
    out.signedNumber(call.line);
    out.signedNumber(call.definition);
    out.text(call.written);
    out.signedNumber(call.column);
    out.signedNumber(call.arguments);
  }
  out.number(static_cast<uint32_t>(summary.warnings.size()));
  for (const WarningSummary& warning : summary.warnings) {
    out.text(warning.text);
    out.signedNumber(warning.where.line);
    out.signedNumber(warning.where.column);
  }
  out.number(static_cast<uint32_t>(summary.ignores.size()));
  for (const IgnoreMark& mark : summary.ignores) {
    out.signedNumber(mark.line);
    out.text(mark.rule);
  }
  writeBlock(out, summary.startBlock);
  writeBlock(out, summary.endBlock);
  out.digest(summary.headerCommentMD5);
  writeSplit(out, summary.betweenSplit);
  return std::move(out.out());
}

// Fields are read without a check after each one: the reader remembers a failure, and the last
// line reports it. Only values that are well formed but out of range are refused on the way.
bool decodeSummary(std::string_view payload, ModuleSummary& summary) {
  PayloadReader in(payload);
  summary.parsed = in.flag();
  summary.error = in.text();
  summary.errorPosition.line = in.place();
  summary.errorPosition.column = in.place();
  summary.moduleMD5 = in.digest();
  summary.bodyMD5 = in.digest();
  // The module's names, each kept once, as analysis keeps them.
  platform::SharedTexts texts;
  // The least of 26 bytes is an empty name (4), two flags (2), two lines (8), two empty digests
  // (2), two empty lists (8) and a split of two empty digests (2).
  summary.definitions.resize(in.count(kLeastDefinitionBytes));
  for (DefinitionSummary& definition : summary.definitions)
    definition = readDefinition(in, texts);
  summary.calls.resize(in.count(kLeastCallBytes));
  // Signed, to compare with the index a call holds, where -1 is allowed too. With one definition,
  // -1 and 0 pass and 1 is refused. The definitions must therefore be read before the calls.
  const auto definitions = static_cast<int32_t>(summary.definitions.size());
  for (CallSummary& call : summary.calls) {
    call.name = texts.shared(in.text());
    call.type = in.signedNumber();
    call.line = in.place();
    call.definition = in.signedNumber();
    call.written = texts.shared(in.text());
    call.column = in.place();
    call.arguments = in.signedNumber();
    // The answers index the definitions by it.
    if (call.definition < -1 || call.definition >= definitions || call.type < 0 ||
        call.type > kCallByModuleNameType || call.arguments < -1)
      return false;
  }
  summary.warnings.resize(in.count(kLeastWarningBytes));
  for (WarningSummary& warning : summary.warnings) {
    warning.text = texts.shared(in.text());
    warning.where.line = in.place();
    warning.where.column = in.place();
  }
  summary.ignores.resize(in.count(kLeastIgnoreBytes));
  for (IgnoreMark& mark : summary.ignores) {
    mark.line = in.place();
    mark.rule = in.text();
  }
  summary.startBlock = readBlock(in);
  summary.endBlock = readBlock(in);
  summary.headerCommentMD5 = in.digest();
  summary.betweenSplit = readSplit(in);
  // Bytes left over are refused as well as missing ones: a good payload with a single zero byte
  // added does not decode.
  return in.atEnd();
}

uint32_t payloadChecksum(std::string_view payload) {
  // This call gives zlib's starting value, which is also the result for an empty payload, such as
  // a record without text facts.
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt: a long payload goes in pieces.
  constexpr size_t kPiece = std::numeric_limits<uInt>::max() / 2 + 1;
  // Where uInt has 32 bits a piece is 2 GiB, so 5 GiB would go as 2, 2 and 1. Each call continues
  // from the last value, so the result does not depend on the cutting.
  for (size_t from = 0; from < payload.size(); from += kPiece) {
    const std::string_view piece = payload.substr(from, kPiece);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
  }
  return static_cast<uint32_t>(crc);
}

// The two parts are summed separately and combined using the length of the second, which gives the
// CRC-32 of both in a row without copying them together.
uint32_t recordChecksum(const CacheRecord& record) {
  const uLong crc = payloadChecksum(record.summary);
  return static_cast<uint32_t>(crc32_combine(crc, payloadChecksum(record.textFacts),
                                             static_cast<z_off_t>(record.textFacts.size())));
}

// The header and the table are only gathered here, and the sink first gets bytes from add or
// finish. The record count is already in the header, so exactly that many must be added, or
// readRecords refuses the file.
CacheFileWriter::CacheFileWriter(std::string_view stamp, uint32_t recordCount,
                                 const std::vector<FileRecord>& files, Sink sink)
    : sink_(std::move(sink)) {
  const std::string table = fileTableBytes(files);
  out_.bytes(kMagic);
  out_.number(kFormatVersion);
  out_.number(static_cast<uint32_t>(stamp.size()));
  out_.bytes(stamp);
  out_.number(recordCount);
  out_.number(static_cast<uint32_t>(files.size()));
  out_.number(static_cast<uint32_t>(table.size()));
  out_.number(payloadChecksum(table));
  // This must come right after the last header field: the buffer then holds the header alone,
  // which is the range readCacheFile sums again.
  out_.number(payloadChecksum(out_.out()));
  out_.bytes(table);
}

void CacheFileWriter::add(const DigestBytes& key, std::string_view summary,
                          std::string_view textFacts) {
  // The zero only fills the field, as recordChecksum looks at nothing but the two texts.
  const CacheRecord record{key, summary, textFacts, 0};
  writeKey(out_, key);
  out_.number(static_cast<uint32_t>(summary.size()));
  out_.number(static_cast<uint32_t>(textFacts.size()));
  out_.number(recordChecksum(record));
  out_.bytes(summary);
  out_.bytes(textFacts);
  // The size is tested after a whole record, so a piece can exceed 4 MiB by up to nearly one
  // record: just under 4 MiB gathered and a record of 1 MiB make almost 5. The sink must use the
  // piece during the call, since the buffer is cleared next.
  if (out_.out().size() >= kWritePiece) {
    sink_(out_.out());
    out_.out().clear();
  }
}

// Without this call the last records would be lost, and a small file would never reach the sink at
// all.
void CacheFileWriter::finish() {
  if (!out_.out().empty())
    sink_(out_.out());
  out_.out().clear();
}

std::string cacheFileBytes(std::string_view stamp, const std::vector<CacheRecord>& records,
                           const std::vector<FileRecord>& files) {
  std::string bytes;
  CacheFileWriter writer(stamp, static_cast<uint32_t>(records.size()), files,
                         [&bytes](std::string_view piece) { bytes.append(piece); });
  for (const CacheRecord& record : records)
    writer.add(record.key, record.summary, record.textFacts);
  writer.finish();
  return bytes;
}

// The checks go from the outside in, so that the reason fits: the version before anything whose
// layout depends on it, the header's checksum before the stamp, so that a damaged stamp is not
// reported as other settings.
bool readCacheFile(std::string_view bytes, std::string_view stamp, CacheContents& contents,
                   std::string& reason) {
  PayloadReader in(bytes);
  if (in.bytes(kMagic.size()) != kMagic) {
    reason = "not an index cache";
    return false;
  }
  if (in.number() != kFormatVersion) {
    reason = "an index cache of another format";
    return false;
  }
  const uint32_t stampLength = in.number();
  const std::string_view madeUnder = stampLength <= kLongestStamp ? in.bytes(stampLength) : "";
  const uint32_t recordCount = in.number();
  const uint32_t fileCount = in.number();
  const uint32_t tableLength = in.number();
  const uint32_t tableChecksum = in.number();
  // Taken before the checksum itself is read, as that is not part of what it covers. For the stamp
  // "stamp 1" it is 8 + 4 + 4 + 7 + 4 * 4 = 39, and the table starts at 43.
  const size_t headerLength = bytes.size() - in.left();
  const uint32_t headerChecksum = in.number();
  if (!in.ok() || headerChecksum != payloadChecksum(bytes.substr(0, headerLength))) {
    reason = "a damaged index cache";
    return false;
  }
  if (madeUnder != stamp) {
    reason = "an index cache of another analyzer or other settings";
    return false;
  }
  const std::string_view table = in.bytes(tableLength);
  // The order matters: the table is parsed only once its checksum holds, and the records are read
  // from where the table ended.
  if (!in.ok() || payloadChecksum(table) != tableChecksum ||
      !readFileTable(table, fileCount, contents.files) ||
      !readRecords(in, recordCount, contents.records)) {
    // The lists may be partly filled by the time a later check fails, so they are emptied rather
    // than left for the caller to use.
    contents = {};
    reason = "a damaged index cache";
    return false;
  }
  return true;
}

// A quick look that does not verify the header's checksum, so the stamp may be damaged;
// readCacheFile must still accept the file under it. The stamp points into the bytes given and
// counts only when the result is true.
bool cacheFileStamp(std::string_view bytes, std::string_view& stamp) {
  PayloadReader in(bytes);
  if (in.bytes(kMagic.size()) != kMagic || in.number() != kFormatVersion)
    return false;
  const uint32_t stampLength = in.number();
  if (stampLength > kLongestStamp)
    return false;
  stamp = in.bytes(stampLength);
  return in.ok();
}

// The checksum is tested first, so a damaged record is never decoded and leaves the summary as it
// was. Such a record fails alone, and the file's others can still be used.
bool decodeRecord(const CacheRecord& record, ModuleSummary& summary) {
  return recordChecksum(record) == record.checksum && decodeSummary(record.summary, summary);
}

}  // namespace brenn::configuration
