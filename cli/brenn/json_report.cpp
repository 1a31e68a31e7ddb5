// JSON writing of the analysis results, in the key order the report promises.
#include "cli/brenn/json_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>

#include "analyzer/module_analyzer.h"
#include "configuration/analysis/module_facts.h"
#include "platform/text.h"
#include "platform/unit_lanes.h"
#include "platform/utf8_encoder.h"

namespace brenn::cli {
namespace {

// What stands for each byte inside a JSON string after a backslash: 0 where the byte stands as
// itself, 'u' where it is written as \u00XX.
constexpr std::array<char, 256> kEscapes = [] {
  std::array<char, 256> escapes{};
  for (int byte = 0; byte < 0x20; ++byte)
    escapes[byte] = 'u';
  escapes['"'] = '"';
  escapes['\\'] = '\\';
  return escapes;
}();

// The most bytes one unit of text takes in a JSON string: the \u00XX form of a control character.
constexpr size_t kEscapedBytesPerUnit = 6;
static_assert(kEscapedBytesPerUnit >= platform::kUtf8BytesPerUnit);

char* writeEscape(char* out, char byte, char escape) {
  out[0] = '\\';
  out[1] = escape;
  if (escape != 'u')
    return out + 2;
  constexpr char kDigits[] = "0123456789abcdef";
  out[2] = '0';
  out[3] = '0';
  out[4] = kDigits[(byte >> 4) & 0xF];
  out[5] = kDigits[byte & 0xF];
  return out + 6;
}

// Writes `byte` as it stands in a JSON string and returns the position after it.
char* writeStringByte(char* out, char byte) {
  const char escape = kEscapes[static_cast<unsigned char>(byte)];
  if (escape == 0) {
    *out = byte;
    return out + 1;
  }
  return writeEscape(out, byte, escape);
}

char* writeStringPiece(std::string_view utf8, char* out) {
  for (char byte : utf8)
    out = writeStringByte(out, byte);
  return out;
}

char* writeStringUnits(platform::TextView text, char* out) {
  return platform::encodeUtf8(text, out,
                              [](char* at, char byte) { return writeStringByte(at, byte); });
}

// Eight units at a time, one a 16-bit lane of a vector, where the first lanes are ASCII that
// stands as itself or units that take two bytes (Cyrillic does): the kind of every lane is told at
// once, and a run of one kind is written with a few vector operations.
#pragma GCC diagnostic ignored "-Wpsabi"
using platform::kLaneCount;
using platform::LaneMask;
using platform::lanesAt;
using platform::leadingLanes;
using platform::UnitLanes;
using ByteLanes = uint8_t __attribute__((vector_size(8)));

LaneMask plainAsciiLanes(UnitLanes units) {
  return (units - 0x20 < 0x60) & (units != '"') & (units != '\\');
}

LaneMask twoByteLanes(UnitLanes units) { return units - 0x80 < 0x780; }

// Writes every lane as its byte; the caller keeps as many as it takes.
void writeAsciiLanes(UnitLanes units, char* out) {
  const ByteLanes bytes = __builtin_convertvector(units, ByteLanes);
  std::memcpy(out, &bytes, sizeof bytes);
}

// Writes every lane as its lead byte 110xxxxx and then its trail byte 10xxxxxx.
void writeTwoByteLanes(UnitLanes units, char* out) {
  const UnitLanes bytes = ((units >> 6) | 0xC0) | (((units & 0x3F) | 0x80) << 8);
  std::memcpy(out, &bytes, sizeof bytes);
}

// The `count` units at `in`, 4 <= count < kLaneCount, in the first lanes and zeros, which are of
// neither kind, in the others; read as two halves that may overlap, so nothing past them is read.
UnitLanes lanesOfFew(const char16_t* in, size_t count) {
  uint64_t halves[2];
  std::memcpy(&halves[0], in, sizeof halves[0]);
  std::memcpy(&halves[1], in + count - 4, sizeof halves[1]);
  // The second half's units that the first one holds too go; two shifts, as one by 64 would not
  // do it.
  halves[1] = (halves[1] >> (16 * (kLaneCount - 1 - count))) >> 16;
  UnitLanes units;
  std::memcpy(&units, halves, sizeof units);
  return units;
}

// Writes the unit at `in`, or the surrogate pair starting there, and moves `in` past it. ASCII
// and two-byte units are written here rather than through the encoder's loop for one unit, which
// cost 1.5% more instructions over the whole report.
[[gnu::always_inline]] inline char* writeOneUnit(const char16_t*& in, const char16_t* end,
                                                 char* out) {
  const char16_t unit = *in;
  if (unit < 0x80) {
    ++in;
    return writeStringByte(out, static_cast<char>(unit));
  }
  if (unit < 0x800) {
    ++in;
    out[0] = static_cast<char>(0xC0 | (unit >> 6));
    out[1] = static_cast<char>(0x80 | (unit & 0x3F));
    return out + 2;
  }
  const size_t count = unit >= 0xD800 && unit <= 0xDBFF && end - in > 1 ? 2 : 1;
  out = writeStringUnits(platform::TextView(in, count), out);
  in += count;
  return out;
}

// Writes the first lanes of `units`, the units at `in`, that are plain ASCII, or else those that
// are two-byte units, and moves past them; false when there are none of either. Called as a
// function, with `in` and `out` in memory, it cost a tenth more instructions over a report.
[[gnu::always_inline]] inline bool writeLeadingRun(UnitLanes units, const char16_t*& in,
                                                   char*& out) {
  if (const size_t ascii = leadingLanes(plainAsciiLanes(units))) {
    writeAsciiLanes(units, out);
    out += ascii;
    in += ascii;
    return true;
  }
  if (const size_t twoByte = leadingLanes(twoByteLanes(units))) {
    writeTwoByteLanes(units, out);
    out += 2 * twoByte;
    in += twoByte;
    return true;
  }
  return false;
}

// The lane writers write up to two bytes a lane for all eight lanes, within the room made for
// the units left, four at least. Inlined into the writer's text call, which spares a call for
// each of the report's many short texts.
[[gnu::always_inline]] inline char* writeStringPiece(platform::TextView text, char* out) {
  static_assert(2 * kLaneCount <= kLaneCount * kEscapedBytesPerUnit);
  const char16_t* in = text.data();
  const char16_t* const end = in + text.size();
  while (static_cast<size_t>(end - in) >= kLaneCount) {
    if (!writeLeadingRun(lanesAt(in), in, out))
      out = writeOneUnit(in, end, out);
  }
  // Four to seven units left, as in many names: their lanes, and zeros after them.
  if (static_cast<size_t>(end - in) >= 4)
    writeLeadingRun(lanesOfFew(in, static_cast<size_t>(end - in)), in, out);
  while (in != end)
    out = writeOneUnit(in, end, out);
  return out;
}

// "00" to "99".
constexpr std::array<std::array<char, 2>, 100> kDecimalPairs = [] {
  std::array<std::array<char, 2>, 100> pairs{};
  for (size_t i = 0; i < pairs.size(); ++i)
    pairs[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
  return pairs;
}();

// A digest's text: 36 units, read as the groups of eight starting at these, the last two
// overlapping.
constexpr size_t kDigestUnits = 36;
constexpr std::array<size_t, 5> kDigestGroups = {0, 8, 16, 24, kDigestUnits - kLaneCount};

// Whether all the units of a digest's text are plain ASCII.
bool isPlainAscii(platform::TextView digest) {
  LaneMask all = ~LaneMask();
  for (size_t at : kDigestGroups)
    all &= plainAsciiLanes(lanesAt(digest.data() + at));
  return leadingLanes(all) == kLaneCount;
}

// A piece of a long text must not end between the two units of a surrogate pair.
bool endsInPair(std::string_view) { return false; }
bool endsInPair(platform::TextView text) { return text.back() >= 0xD800 && text.back() <= 0xDBFF; }

// Writes JSON straight into one buffer, the separating commas included, and hands the buffer to
// the stream once it would grow past kFlushBytes. Every write first makes room for the most
// bytes it can take, so the writing itself needs no checks.
class JsonWriter {
 public:
  /// `expectedBytes` sizes the buffer up to kFlushBytes; it grows as the report needs.
  JsonWriter(std::ostream& out, size_t expectedBytes)
      : out_(out),
        capacity_(std::clamp(expectedBytes, kLeastBytes, kFlushBytes)),
        buffer_(new char[capacity_]),
        cursor_(buffer_.get()),
        limit_(cursor_ + capacity_) {}

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }

  /// `name` is one of the report's own keys, which need no escaping.
  template <size_t N>
  JsonWriter& key(const char (&name)[N]) {
    reserve(N + 3);
    char* out = separated();
    *out++ = '"';
    std::memcpy(out, name, N - 1);
    out += N - 1;
    out[0] = '"';
    out[1] = ':';
    cursor_ = out + 2;
    comma_ = false;
    return *this;
  }
  void value(std::string_view utf8) { string(utf8); }
  void value(platform::TextView text) {
    // Many texts are empty, defaults of parameters above all.
    if (text.empty()) {
      reserve(3);
      char* const out = separated();
      std::memcpy(out, "\"\"", 2);
      cursor_ = out + 2;
      comma_ = true;
      return;
    }
    string(text);
  }
  /// A digest's text, which is written as any other text is; but the 36 plain ASCII units that
  /// a computed digest always has are told and written as five groups of lanes.
  void digest(platform::TextView text) {
    if (text.size() != kDigestUnits || !isPlainAscii(text)) {
      string(text);
      return;
    }
    reserve(kDigestUnits + 3);
    char* out = separated();
    *out++ = '"';
    for (size_t at : kDigestGroups)
      writeAsciiLanes(lanesAt(text.data() + at), out + at);
    out[kDigestUnits] = '"';
    cursor_ = out + kDigestUnits + 1;
    comma_ = true;
  }
  void value(bool flag) {
    reserve(6);
    char* const out = separated();
    // Five bytes either way, a copy of fixed size: after "true" its terminating zero, which the
    // next write covers.
    std::memcpy(out, flag ? "true" : "false", 5);
    cursor_ = out + (flag ? 4 : 5);
    comma_ = true;
  }
  void value(int32_t number) {
    reserve(12);
    char* out = separated();
    // Most of the report's numbers, lexems and lines, have one to four digits.
    const auto digits = static_cast<uint32_t>(number);
    if (digits < 10) {
      *out++ = static_cast<char>('0' + digits);
    } else if (digits < 100) {
      out = writePair(out, digits);
    } else if (digits < 1000) {
      *out++ = static_cast<char>('0' + digits / 100);
      out = writePair(out, digits % 100);
    } else if (digits < 10000) {
      out = writePair(writePair(out, digits / 100), digits % 100);
    } else {
      out = std::to_chars(out, limit_, number).ptr;
    }
    cursor_ = out;
    comma_ = true;
  }
  void null() {
    reserve(5);
    char* const out = separated();
    std::memcpy(out, "null", 4);
    cursor_ = out + 4;
    comma_ = true;
  }

  /// Ends the line and hands over what is left.
  void finish() {
    reserve(1);
    *cursor_++ = '\n';
    flush();
  }

 private:
  static constexpr size_t kLeastBytes = 4 << 10;
  static constexpr size_t kFlushBytes = 64 << 10;
  // A longer text is written in pieces of this many units, so that its bytes never need more
  // than kFlushBytes of buffer.
  static constexpr size_t kPieceUnits = 8 << 10;
  static_assert(kPieceUnits * kEscapedBytesPerUnit + 3 <= kFlushBytes);

  // Writes two decimal digits, 00 to 99, and returns the position after them.
  static char* writePair(char* out, uint32_t pair) {
    std::memcpy(out, kDecimalPairs[pair].data(), 2);
    return out + 2;
  }
  void open(char bracket) {
    reserve(2);
    char* const out = separated();
    *out = bracket;
    cursor_ = out + 1;
    comma_ = false;
  }
  void close(char bracket) {
    reserve(1);
    char* const out = cursor_;
    *out = bracket;
    cursor_ = out + 1;
    comma_ = true;
  }
  // Where the next key or value goes: after the comma that is due there, which is stored either
  // way and kept only where one is due, sparing a branch. The writers go on from it through a
  // copy of the cursor: as a store through a char pointer may change any member for all the
  // compiler knows, writing through the member itself had it read the cursor again after each.
  char* separated() const {
    const bool comma = comma_;
    char* const out = cursor_;
    *out = ',';
    return out + comma;
  }
  void reserve(size_t bytes) {
    if (static_cast<size_t>(limit_ - cursor_) < bytes)
      makeRoom(bytes);
  }
  template <class Char>
  void string(std::basic_string_view<Char> text) {
    // The separator, both quotes and a text of one piece, which is most texts.
    reserve(std::min(text.size(), kPieceUnits) * kEscapedBytesPerUnit + 3);
    char* out = separated();
    *out++ = '"';
    if (text.size() <= kPieceUnits) {
      out = writeStringPiece(text, out);
    } else {
      cursor_ = out;
      longString(text);
      out = cursor_;
    }
    *out = '"';
    cursor_ = out + 1;
    comma_ = true;
  }
  // Each piece makes its own room, and one byte more for the closing quote.
  template <class Char>
  void longString(std::basic_string_view<Char> text) {
    for (size_t at = 0; at < text.size();) {
      std::basic_string_view<Char> piece = text.substr(at, kPieceUnits);
      if (at + piece.size() < text.size() && endsInPair(piece))
        piece.remove_suffix(1);
      reserve(piece.size() * kEscapedBytesPerUnit + 1);
      cursor_ = writeStringPiece(piece, cursor_);
      at += piece.size();
    }
  }
  void makeRoom(size_t bytes);
  void flush() {
    out_.write(buffer_.get(), cursor_ - buffer_.get());
    cursor_ = buffer_.get();
  }

  std::ostream& out_;
  size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  char* cursor_;
  char* limit_;
  // Whether the next value or key follows another one in its object or array.
  bool comma_ = false;
};

void JsonWriter::makeRoom(size_t bytes) {
  size_t used = static_cast<size_t>(cursor_ - buffer_.get());
  if (used + bytes > kFlushBytes) {
    flush();
    used = 0;
  }
  if (used + bytes <= capacity_)
    return;
  capacity_ = std::max(used + bytes, std::min(2 * capacity_, kFlushBytes));
  std::unique_ptr<char[]> grown(new char[capacity_]);
  std::memcpy(grown.get(), buffer_.get(), used);
  buffer_ = std::move(grown);
  cursor_ = buffer_.get() + used;
  limit_ = buffer_.get() + capacity_;
}

// What the report of `model` takes, near enough to size the writer's buffer: the average bytes
// of each kind of record in realistic modules.
size_t expectedBytes(const ModuleModel* model) {
  if (!model)
    return 0;
  return 1024 + 530 * model->functions.size() + 240 * model->calls.size() +
         120 * model->strings.size() + 100 * model->warnings.size();
}

// The members return these fields as 16-bit integers: the low 16 bits, signed.
int32_t asInt16(int32_t value) { return static_cast<int16_t>(value); }

// `facts`, where given, are those of the module and `definition` those of the function.
void writeFunction(JsonWriter& json, const FunctionInfo& function,
                   const configuration::ModuleFacts* facts,
                   const configuration::DefinitionFacts* definition) {
  json.beginObject();
  json.key("name").value(function.name);
  json.key("isFunction").value(function.isFunction);
  json.key("isExport").value(function.isExport);
  json.key("flags").value(asInt16(function.contextMask));
  json.key("directive82").value(asInt16(function.directive82));
  json.key("lexemStart").value(function.lexemStart);
  json.key("lexemDeclarationFinish").value(function.lexemDeclarationFinish);
  json.key("lexemFinish").value(function.lexemFinish);
  json.key("lineStart").value(function.lineStart);
  json.key("lineDeclarationFinish").value(function.lineDeclarationFinish);
  json.key("lineFinish").value(function.lineFinish);
  json.key("md5").digest(function.md5);
  json.key("parameters").beginArray();
  for (const ParameterInfo& parameter : function.parameters) {
    json.beginObject();
    json.key("name").value(parameter.name);
    json.key("defaultValue")
        .value(parameter.defaultValue ? TextView(*parameter.defaultValue) : TextView());
    json.key("byValue").value(parameter.byValue);
    json.endObject();
  }
  json.endArray();
  json.key("bodyMD5").digest(facts ? TextView(definition->bodyMD5) : TextView());
  json.key("locals").beginArray();
  if (facts) {
    for (TextView local : facts->localsOf(*definition))
      json.value(local);
  }
  json.endArray();
  json.endObject();
}

// A line or column; null where the place is unknown.
void writeOptionalNumber(JsonWriter& json, int32_t number) {
  if (number > 0)
    json.value(number);
  else
    json.null();
}

void writePosition(JsonWriter& json, const platform::TextPosition& position) {
  if (position.line <= 0) {
    json.null();
    return;
  }
  json.beginObject();
  json.key("line").value(position.line);
  json.key("column").value(position.column);
  json.endObject();
}

void writeBlock(JsonWriter& json, const ModuleModel* model, bool ofStart,
                const configuration::ModuleFacts* facts) {
  if (!model) {
    json.null();
    return;
  }
  const BlockInfo& block = ofStart ? model->startBlock : model->endBlock;
  json.beginObject();
  json.key("exists").value(block.exists);
  json.key("lexemStart").value(block.firstLexem);
  json.key("lexemFinish").value(block.lastLexem);
  json.key("lineStart").value(block.firstLine);
  json.key("lineFinish").value(block.lastLine);
  json.key("md5").digest(block.digest);
  json.key("bodyMD5").digest(!facts    ? TextView()
                             : ofStart ? TextView(facts->startBodyMD5)
                                       : TextView(facts->endBodyMD5));
  json.endObject();
}

void writeCall(JsonWriter& json, const CallInfo& call) {
  json.beginObject();
  json.key("name").value(call.name);
  json.key("type").value(asInt16(call.type));
  json.key("cycle").value(asInt16(call.cycle));
  json.key("lexem").value(call.lexem);
  json.key("line").value(call.line);
  json.key("needResult").value(call.needResult);
  json.key("asFunction").value(call.asFunction);
  json.key("parameters").beginArray();
  for (TextView parameter : call.parameters)
    json.value(parameter);
  json.endArray();
  json.key("definition").value(call.definition);
  json.endObject();
}

}  // namespace

void writeJsonReport(std::ostream& out, std::string_view file, bool parsed,
                     const ModuleAnalyzer& analyzer, const ModuleModel* model,
                     const configuration::ModuleFacts* facts) {
  if (facts && (!model || facts->definitions.size() != model->functions.size()))
    facts = nullptr;
  JsonWriter json(out, expectedBytes(model));
  json.beginObject();
  json.key("file").value(file);
  json.key("parsed").value(parsed);
  json.key("error").value(analyzer.getError());
  const platform::TextPosition& errorAt = analyzer.errorPosition();
  json.key("errorLine");
  writeOptionalNumber(json, errorAt.line);
  json.key("errorColumn");
  writeOptionalNumber(json, errorAt.column);
  json.key("moduleMD5").digest(model ? TextView(model->moduleDigest) : TextView());
  json.key("warnings").beginArray();
  for (size_t i = 0; model && i < model->warnings.size(); ++i)
    json.value(model->warnings[i]);
  json.endArray();
  json.key("warningPositions").beginArray();
  for (size_t i = 0; model && i < model->warningPositions.size(); ++i)
    writePosition(json, model->warningPositions[i]);
  json.endArray();
  json.key("functions").beginArray();
  for (size_t i = 0; model && i < model->functions.size(); ++i)
    writeFunction(json, model->functions[i], facts, facts ? &facts->definitions[i] : nullptr);
  json.endArray();
  json.key("startBlock");
  writeBlock(json, model, true, facts);
  json.key("endBlock");
  writeBlock(json, model, false, facts);
  json.key("strings").beginArray();
  for (size_t i = 0; model && i < model->strings.size(); ++i) {
    const StringInfo& string = model->strings[i];
    json.beginObject();
    json.key("value").value(string.value);
    json.key("lexem").value(string.lexem);
    json.key("line").value(string.line);
    json.endObject();
  }
  json.endArray();
  json.key("calls").beginArray();
  for (size_t i = 0; model && i < model->calls.size(); ++i)
    writeCall(json, model->calls[i]);
  json.endArray();
  json.key("moduleBodyMD5").digest(facts ? TextView(facts->bodyMD5) : TextView());
  json.endObject();
  json.finish();
}

std::string jsonReport(std::string_view file, bool parsed, const ModuleAnalyzer& analyzer,
                       const ModuleModel* model, const configuration::ModuleFacts* facts) {
  std::ostringstream out;
  writeJsonReport(out, file, parsed, analyzer, model, facts);
  std::string report = std::move(out).str();
  report.pop_back();
  return report;
}

std::string jsonReport(std::string_view file, bool parsed, const ModuleAnalyzer& analyzer) {
  return jsonReport(file, parsed, analyzer, analyzer.model());
}

}  // namespace brenn::cli
