// JSON writing of the analysis results, in the key order the report promises.
#include "cli/brenn/json_report.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "analyzer/module_analyzer.h"
#include "config/module_facts.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

// Appends JSON values and keys to one buffer, writing the separating commas itself, and hands
// the buffer to the stream whenever it has grown past kFlushBytes.
class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }

  /// `name` is one of the report's own keys, which need no escaping.
  JsonWriter& key(std::string_view name) {
    separate();
    buffer_ += '"';
    buffer_ += name;
    buffer_ += "\":";
    afterKey_ = true;
    return *this;
  }
  void value(std::string_view utf8) {
    separate();
    appendString(utf8);
    flushIfFull();
  }
  void value(platform::TextView text) {
    separate();
    appendString(text);
    flushIfFull();
  }
  void value(bool flag) {
    separate();
    buffer_ += flag ? "true" : "false";
  }
  void value(int32_t number) {
    separate();
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    buffer_.append(digits, end.ptr);
  }
  void null() {
    separate();
    buffer_ += "null";
  }

  /// Ends the line and hands over what is left.
  void finish() {
    buffer_ += '\n';
    flush();
  }

 private:
  static constexpr size_t kFlushBytes = 64 << 10;

  void open(char bracket) {
    separate();
    buffer_ += bracket;
    first_ = true;
  }
  void close(char bracket) {
    buffer_ += bracket;
    first_ = false;
  }
  void separate() {
    if (afterKey_)
      afterKey_ = false;
    else if (!first_)
      buffer_ += ',';
    first_ = false;
  }
  void flushIfFull() {
    if (buffer_.size() >= kFlushBytes)
      flush();
  }
  void flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }
  void appendEscaped(char c) {
    if (c == '"' || c == '\\') {
      buffer_ += '\\';
      buffer_ += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      buffer_ += escape;
    } else {
      buffer_ += c;
    }
  }
  void appendString(std::string_view utf8) {
    buffer_ += '"';
    for (char c : utf8)
      appendEscaped(c);
    buffer_ += '"';
  }
  // Appends the ASCII run from `begin` on, each unit as its byte or its escape; returns where
  // the run ends.
  size_t appendAscii(platform::TextView text, size_t begin) {
    size_t end = begin;
    while (end < text.size() && text[end] < 0x80)
      ++end;
    const size_t start = buffer_.size();
    buffer_.resize(start + (end - begin));
    char* out = buffer_.data() + start;
    for (size_t i = begin; i < end; ++i) {
      const char c = static_cast<char>(text[i]);
      if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
        // Rare: the plain bytes so far stay, the rest goes through the escaping path.
        buffer_.resize(static_cast<size_t>(out - buffer_.data()));
        for (; i < end; ++i)
          appendEscaped(static_cast<char>(text[i]));
        return end;
      }
      *out++ = c;
    }
    return end;
  }
  // Only ASCII needs escaping, and every unit of a multi-byte sequence lies above it, so runs of
  // other units are encoded as they stand: the bytes are those of the text converted first.
  void appendString(platform::TextView text) {
    buffer_ += '"';
    for (size_t i = 0; i < text.size();) {
      if (text[i] < 0x80) {
        i = appendAscii(text, i);
        continue;
      }
      size_t end = i + 1;
      while (end < text.size() && text[end] >= 0x80)
        ++end;
      platform::appendUtf8(buffer_, text.substr(i, end - i));
      i = end;
    }
    buffer_ += '"';
  }

  std::ostream& out_;
  std::string buffer_;
  bool first_ = true;
  bool afterKey_ = false;
};

// The members return these fields as 16-bit integers: the low 16 bits, signed.
int32_t asInt16(int32_t value) { return static_cast<int16_t>(value); }

void writeFunction(JsonWriter& json, const FunctionInfo& function,
                   const config::DefinitionFacts* facts) {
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
  json.key("md5").value(function.md5);
  json.key("parameters").beginArray();
  for (const ParameterInfo& parameter : function.parameters) {
    json.beginObject();
    json.key("name").value(parameter.name);
    json.key("defaultValue").value(parameter.defaultValue.value_or(Text()));
    json.key("byValue").value(parameter.byValue);
    json.endObject();
  }
  json.endArray();
  json.key("bodyMD5").value(facts ? facts->bodyMD5 : Text());
  json.key("locals").beginArray();
  for (size_t i = 0; facts && i < facts->locals.size(); ++i)
    json.value(facts->locals[i]);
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
                const config::ModuleFacts* facts) {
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
  json.key("md5").value(block.digest);
  json.key("bodyMD5").value(!facts ? Text() : ofStart ? facts->startBodyMD5 : facts->endBodyMD5);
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
                     const config::ModuleFacts* facts) {
  if (facts && (!model || facts->definitions.size() != model->functions.size()))
    facts = nullptr;
  JsonWriter json(out);
  json.beginObject();
  json.key("file").value(file);
  json.key("parsed").value(parsed);
  json.key("error").value(analyzer.getError());
  const platform::TextPosition& errorAt = analyzer.errorPosition();
  json.key("errorLine");
  writeOptionalNumber(json, errorAt.line);
  json.key("errorColumn");
  writeOptionalNumber(json, errorAt.column);
  json.key("moduleMD5").value(model ? model->moduleDigest : Text());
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
    writeFunction(json, model->functions[i], facts ? &facts->definitions[i] : nullptr);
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
  json.key("moduleBodyMD5").value(facts ? facts->bodyMD5 : Text());
  json.endObject();
  json.finish();
}

std::string jsonReport(std::string_view file, bool parsed, const ModuleAnalyzer& analyzer,
                       const ModuleModel* model, const config::ModuleFacts* facts) {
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
