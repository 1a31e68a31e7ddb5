// The cache format: little-endian integers, texts as a unit count and UTF-16 units, digests as
// their 16 bytes; every length and count read is held against the bytes left before it is used.
//
// A file: the magic "BRENNIDX", the format version (u32), the stamp (u32 length, bytes), the
// record count (u32) and the CRC-32 of everything before it (u32); then each record: its key (a
// digest), the payload's length (u32) and CRC-32 (u32), and the payload; nothing after the last.
#include "configuration/analysis/summary_cache_format.h"

#include <zlib.h>

#include <array>
#include <limits>

#include "brennparser_version.h"
#include "platform/file_contents.h"

namespace brenn::configuration {
namespace {

constexpr std::string_view kMagic = "BRENNIDX";
/// Changes whenever the encoding of a summary or of the file does, or what a summary holds.
constexpr uint32_t kFormatVersion = 2;
/// A stamp is a version and a digest; anything far longer is not one.
constexpr uint32_t kLongestStamp = 4096;
/// The least a definition, call, warning and text of an encoded summary take, for the counts.
constexpr size_t kLeastDefinitionBytes = 26;
constexpr size_t kLeastCallBytes = 28;
constexpr size_t kLeastWarningBytes = 12;
constexpr size_t kLeastTextBytes = 4;
constexpr size_t kLeastIgnoreBytes = 8;

/// Where the two digits of each of the 16 bytes stand in the 8-4-4-4-12 form.
constexpr std::array<uint8_t, 16> kDigitPlaces = {0,  2,  4,  6,  9,  11, 14, 16,
                                                  19, 21, 24, 26, 28, 30, 32, 34};
constexpr char16_t kHexDigits[] = u"0123456789abcdef";

int hexValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9')
    return unit - u'0';
  return unit >= u'a' && unit <= u'f' ? unit - u'a' + 10 : -1;
}

DigestText digestText(const uint8_t* value) {
  DigestText digest(36, u'-');
  for (size_t i = 0; i < 16; ++i) {
    digest[kDigitPlaces[i]] = kHexDigits[value[i] >> 4];
    digest[kDigitPlaces[i] + 1] = kHexDigits[value[i] & 15];
  }
  return digest;
}

// The 16 bytes of a digest in its text form, lowercase with its hyphens; false for any other text.
bool digestBytes(const DigestText& digest, std::array<uint8_t, 16>& value) {
  if (digest.size() != 36)
    return false;
  for (size_t i = 0; i < 16; ++i) {
    const int high = hexValue(digest[kDigitPlaces[i]]);
    const int low = hexValue(digest[kDigitPlaces[i] + 1]);
    if (high < 0 || low < 0)
      return false;
    value[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return digestText(value.data()) == digest;
}

class PayloadWriter {
 public:
  void number(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      out_.push_back(static_cast<char>(value >> shift));
  }
  void signedNumber(int32_t value) { number(static_cast<uint32_t>(value)); }
  void flag(bool value) { out_.push_back(value ? 1 : 0); }
  void text(TextView text) {
    number(static_cast<uint32_t>(text.size()));
    for (char16_t unit : text) {
      out_.push_back(static_cast<char>(unit));
      out_.push_back(static_cast<char>(unit >> 8));
    }
  }
  // A digest in the 8-4-4-4-12 form as its 16 bytes after the length 16; any other text (empty,
  // or not a digest) as its length and ASCII characters.
  void digest(const DigestText& digest) {
    std::array<uint8_t, 16> value;
    if (digestBytes(digest, value)) {
      out_.push_back(16);
      out_.append(reinterpret_cast<const char*>(value.data()), value.size());
      return;
    }
    out_.push_back(static_cast<char>(digest.size()));
    for (char16_t unit : digest)
      out_.push_back(static_cast<char>(unit));
  }
  void bytes(std::string_view bytes) { out_.append(bytes); }

  std::string& out() { return out_; }

 private:
  std::string out_;
};

class PayloadReader {
 public:
  explicit PayloadReader(std::string_view bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  bool atEnd() const { return ok_ && next_ == bytes_.size(); }
  size_t left() const { return bytes_.size() - next_; }

  uint32_t number() {
    if (!take(4))
      return 0;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[next_ - 4 + i])) << (8 * i);
    return value;
  }
  int32_t signedNumber() { return static_cast<int32_t>(number()); }
  // A line or column: never negative.
  int32_t place() {
    const int32_t value = signedNumber();
    if (value < 0)
      ok_ = false;
    return value;
  }
  bool flag() {
    if (!take(1))
      return false;
    const auto value = static_cast<uint8_t>(bytes_[next_ - 1]);
    if (value > 1)
      ok_ = false;
    return value == 1;
  }
  Text text() {
    const uint32_t units = number();
    if (units > left() / 2 || !take(2 * size_t{units}))
      return failed<Text>();
    Text text(units, u'\0');
    const char* from = bytes_.data() + next_ - 2 * size_t{units};
    for (uint32_t i = 0; i < units; ++i, from += 2)
      text[i] =
          static_cast<char16_t>(static_cast<uint8_t>(from[0]) | static_cast<uint8_t>(from[1]) << 8);
    return text;
  }
  DigestText digest() {
    if (!take(1))
      return {};
    const auto length = static_cast<uint8_t>(bytes_[next_ - 1]);
    if (length > 36 || !take(length))
      return failed<DigestText>();
    const auto* const from = reinterpret_cast<const uint8_t*>(bytes_.data() + next_ - length);
    if (length == 16)
      return digestText(from);
    DigestText digest(length, u'\0');
    for (size_t i = 0; i < length; ++i) {
      if (from[i] >= 0x80)
        return failed<DigestText>();
      digest[i] = from[i];
    }
    return digest;
  }
  std::string_view bytes(size_t count) {
    if (!take(count))
      return {};
    return bytes_.substr(next_ - count, count);
  }
  // A count of elements that take at least `leastBytes` each: never more than the bytes left hold.
  size_t count(size_t leastBytes) {
    const uint32_t count = number();
    if (count > left() / leastBytes)
      return failed<size_t>();
    return count;
  }

 private:
  bool take(size_t count) {
    if (!ok_ || count > left())
      return ok_ = false;
    next_ += count;
    return true;
  }
  template <typename T>
  T failed() {
    ok_ = false;
    return T();
  }

  std::string_view bytes_;
  size_t next_ = 0;
  bool ok_ = true;
};

void writeSplit(PayloadWriter& out, const SplitDigests& split) {
  out.digest(split.code);
  out.digest(split.comments);
}

SplitDigests readSplit(PayloadReader& in) {
  SplitDigests split;
  split.code = in.digest();
  split.comments = in.digest();
  return split;
}

void writeTexts(PayloadWriter& out, const std::vector<Text>& texts) {
  out.number(static_cast<uint32_t>(texts.size()));
  for (const Text& text : texts)
    out.text(text);
}

std::vector<Text> readTexts(PayloadReader& in) {
  std::vector<Text> texts(in.count(kLeastTextBytes));
  for (Text& text : texts)
    text = in.text();
  return texts;
}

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
    const ParameterForm form =
        i < definition.parameterForms.size() ? definition.parameterForms[i] : ParameterForm();
    out.flag(form.defaultValue.has_value());
    if (form.defaultValue)
      out.text(*form.defaultValue);
    out.flag(form.byValue);
  }
  writeTexts(out, definition.locals);
  writeSplit(out, definition.split);
}

DefinitionSummary readDefinition(PayloadReader& in) {
  DefinitionSummary definition;
  definition.name = in.text();
  definition.isFunction = in.flag();
  definition.isExport = in.flag();
  definition.line = in.place();
  definition.lineFinish = in.place();
  definition.md5 = in.digest();
  definition.bodyMD5 = in.digest();
  definition.parameters = readTexts(in);
  definition.parameterForms.resize(in.ok() ? definition.parameters.size() : 0);
  for (ParameterForm& form : definition.parameterForms) {
    if (in.flag())
      form.defaultValue = in.text();
    form.byValue = in.flag();
  }
  definition.locals = readTexts(in);
  definition.split = readSplit(in);
  return definition;
}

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

// The records of a file after its header: the count the header gave, and nothing after them.
bool readRecords(PayloadReader& in, uint32_t count, std::vector<CacheRecord>& records) {
  records.clear();
  while (in.ok() && records.size() < count) {
    CacheRecord record;
    record.key = in.digest();
    const uint32_t length = in.number();
    record.checksum = in.number();
    record.payload = in.bytes(length);
    records.push_back(record);
  }
  return in.atEnd();
}

}  // namespace

std::string analysisStamp(const AnalysisSettings& settings) {
  // A debug log is written only by an analysis.
  if (settings.convertBytes || settings.keepTexts || !settings.debugLog.empty())
    return {};
  Text described = u"contexts " + platform::utf8ToUtf16(std::to_string(settings.contexts));
  described += settings.is82 ? u"; 8.2" : u"";
  described += settings.findStringsAndCalls ? u"; strings and calls" : u"";
  described += settings.keepWarnings ? u"; warnings" : u"";
  for (const Text& name : settings.commonModules)
    described += u"; common module " + name;
  for (const Text& name : settings.searchFunctions)
    described += u"; search function " + name;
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

bool decodeSummary(std::string_view payload, ModuleSummary& summary) {
  PayloadReader in(payload);
  summary.parsed = in.flag();
  summary.error = in.text();
  summary.errorPosition.line = in.place();
  summary.errorPosition.column = in.place();
  summary.moduleMD5 = in.digest();
  summary.bodyMD5 = in.digest();
  summary.definitions.resize(in.count(kLeastDefinitionBytes));
  for (DefinitionSummary& definition : summary.definitions)
    definition = readDefinition(in);
  summary.calls.resize(in.count(kLeastCallBytes));
  const auto definitions = static_cast<int32_t>(summary.definitions.size());
  for (CallSummary& call : summary.calls) {
    call.name = in.text();
    call.type = in.signedNumber();
    call.line = in.place();
    call.definition = in.signedNumber();
    call.written = in.text();
    call.column = in.place();
    call.arguments = in.signedNumber();
    // The answers index the definitions by it.
    if (call.definition < -1 || call.definition >= definitions || call.type < 0 ||
        call.type > kCallByModuleNameType || call.arguments < -1)
      return false;
  }
  summary.warnings.resize(in.count(kLeastWarningBytes));
  for (WarningSummary& warning : summary.warnings) {
    warning.text = in.text();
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
  return in.atEnd();
}

uint32_t payloadChecksum(std::string_view payload) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt: a long payload goes in pieces.
  constexpr size_t kPiece = std::numeric_limits<uInt>::max() / 2 + 1;
  for (size_t from = 0; from < payload.size(); from += kPiece) {
    const std::string_view piece = payload.substr(from, kPiece);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
  }
  return static_cast<uint32_t>(crc);
}

std::string cacheFileBytes(std::string_view stamp, const std::vector<CacheRecord>& records) {
  PayloadWriter out;
  out.bytes(kMagic);
  out.number(kFormatVersion);
  out.number(static_cast<uint32_t>(stamp.size()));
  out.bytes(stamp);
  out.number(static_cast<uint32_t>(records.size()));
  out.number(payloadChecksum(out.out()));
  for (const CacheRecord& record : records) {
    out.digest(record.key);
    out.number(static_cast<uint32_t>(record.payload.size()));
    out.number(payloadChecksum(record.payload));
    out.bytes(record.payload);
  }
  return std::move(out.out());
}

bool readCacheFile(std::string_view bytes, std::string_view stamp,
                   std::vector<CacheRecord>& records, std::string& reason) {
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
  const uint32_t count = in.number();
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
  if (!readRecords(in, count, records)) {
    records.clear();
    reason = "a damaged index cache";
    return false;
  }
  return true;
}

bool decodeRecord(const CacheRecord& record, ModuleSummary& summary) {
  return payloadChecksum(record.payload) == record.checksum &&
         decodeSummary(record.payload, summary);
}

}  // namespace brenn::configuration
