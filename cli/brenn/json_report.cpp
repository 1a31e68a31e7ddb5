// The layout of the report: its keys, in the order the report promises, and what each holds.
#include "cli/brenn/json_report.h"

#include <cstdint>
#include <sstream>

#include "analyzer/module_analyzer.h"
#include "analyzer/module_facts.h"
#include "platform/json_writer.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

using platform::JsonWriter;

// What the report of `model` takes, near enough to size the writer's buffer: the average bytes
// of each kind of record in realistic modules.
size_t expectedBytes(const ModuleModel* model) {
  // No model means no records to count, and the sum below would read through the null pointer.
  if (!model)
    return 0;
  // A module with 10 functions, 20 calls, 5 strings and 2 warnings gives 1024 + 5300 + 4800 + 600
  // + 200 = 11924 bytes. Parameters, locals and calls by module name have no term of their own.
  return 1024 + 530 * model->functions.size() + 240 * model->calls.size() +
         120 * model->strings.size() + 100 * model->warnings.size();
}

// The members return these fields as 16-bit integers: the low 16 bits, signed.
int32_t asInt16(int32_t value) { return static_cast<int16_t>(value); }

// The digests a version diff compares a part by: "codeMD5" and "commentMD5", empty without facts.
void writeSplit(JsonWriter& json, const SplitDigests* split) {
  json.key("codeMD5").digest(split ? TextView(split->code) : TextView());
  json.key("commentMD5").digest(split ? TextView(split->comments) : TextView());
}

// `facts`, where given, are those of the module and `definition` those of the function.
void writeFunction(JsonWriter& json, const FunctionInfo& function, const ModuleFacts* facts,
                   const DefinitionFacts* definition) {
  // `definition` is read only behind a check of `facts`, so a caller that passes `facts` must pass
  // `definition` too. Without facts the same keys are still written, with empty digests and an
  // empty list of locals.
  json.beginObject();
  json.key("name").value(function.name);
  json.key("isFunction").value(function.isFunction);
  json.key("isExport").value(function.isExport);
  // A mask of 0x1001F goes out as 31, since bit 16 is cut off. A directive of 0xFFFF goes out as
  // -1, since bit 15 becomes the sign.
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
    // A parameter without a default and one whose default is an empty text both give "", so a
    // reader of the report cannot tell them apart.
    json.key("defaultValue")
        .value(parameter.defaultValue ? TextView(*parameter.defaultValue) : TextView());
    json.key("byValue").value(parameter.byValue);
    json.endObject();
  }
  json.endArray();
  json.key("bodyMD5").digest(facts ? TextView(definition->bodyMD5) : TextView());
  json.key("locals").beginArray();
  // The names of the locals are kept in the module's facts, and the definition tells which of them
  // belong to this function.
  if (facts) {
    for (TextView local : facts->localsOf(*definition))
      json.value(local);
  }
  json.endArray();
  writeSplit(json, facts ? &definition->split : nullptr);
  json.endObject();
}

// A line or column; null where the place is unknown.
void writeOptionalNumber(JsonWriter& json, int32_t number) {
  // Zero and negative numbers both count as unknown, so a reader never meets them as a place.
  if (number > 0)
    json.value(number);
  else
    json.null();
}

void writePosition(JsonWriter& json, const platform::TextPosition& position) {
  // The line alone decides: a position with a known line is written as an object whatever its
  // column holds. The null still takes up an element in an array of positions, so the elements
  // after it keep their index.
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
                const ModuleFacts* facts) {
  // Null tells that there was no model at all. A model whose block is absent gives an object
  // instead, with "exists" false.
  if (!model) {
    json.null();
    return;
  }
  // `ofStart` picks the block here and its digests further down. The three choices must agree, or
  // one block would be reported with the digests of the other.
  const BlockInfo& block = ofStart ? model->startBlock : model->endBlock;
  json.beginObject();
  json.key("exists").value(block.exists);
  json.key("lexemStart").value(block.firstLexem);
  json.key("lexemFinish").value(block.lastLexem);
  json.key("lineStart").value(block.firstLine);
  json.key("lineFinish").value(block.lastLine);
  json.key("md5").digest(block.digest);
  // The facts are tested before the side is chosen, so neither digest is touched when there are
  // none.
  json.key("bodyMD5").digest(!facts    ? TextView()
                             : ofStart ? TextView(facts->startBodyMD5)
                                       : TextView(facts->endBodyMD5));
  writeSplit(json, !facts ? nullptr : ofStart ? &facts->startSplit : &facts->endSplit);
  json.endObject();
}

void writeCall(JsonWriter& json, const CallInfo& call) {
  json.beginObject();
  json.key("name").value(call.name);
  json.key("type").value(asInt16(call.type));
  // Values past the 16-bit range wrap: 0x18000 keeps its low bits 0x8000 and is written as -32768.
  json.key("cycle").value(asInt16(call.cycle));
  json.key("lexem").value(call.lexem);
  json.key("line").value(call.line);
  json.key("column").value(call.column);
  json.key("needResult").value(call.needResult);
  json.key("asFunction").value(call.asFunction);
  json.key("parameters").beginArray();
  // An argument left empty is written as "", not skipped, so that the place of each element
  // remains the place of the argument in the call.
  for (TextView parameter : call.parameters)
    json.value(parameter);
  json.endArray();
  json.key("definition").value(call.definition);
  json.endObject();
}

void writeCallByModuleName(JsonWriter& json, const CallByModuleName& call) {
  json.beginObject();
  json.key("module").value(call.module);
  json.key("procedure").value(call.procedure);
  json.key("variable");
  // A call without a variable gets null here, where an absent default value of a parameter gets an
  // empty text.
  if (call.variable.empty())
    json.null();
  else
    json.value(call.variable);
  json.key("lookup").value(call.lookup);
  json.key("line").value(call.line);
  json.key("column").value(call.column);
  json.key("definition").value(call.definition);
  json.endObject();
}

}  // namespace

void writeJsonReport(std::ostream& out, std::string_view file, bool parsed,
                     const ModuleAnalyzer& analyzer, const ModuleModel* model,
                     const ModuleFacts* facts, const std::vector<platform::Text>& describedNames) {
  // Functions and definitions are paired by index further down, so facts with another count are
  // dropped whole: with 3 functions and 2 definitions, index 2 would read past the end. From here
  // on, facts that are not null also mean a model that is not null.
  if (facts && (!model || facts->definitions.size() != model->functions.size()))
    facts = nullptr;
  JsonWriter json(out, expectedBytes(model));
  json.beginObject();
  // A path that is not UTF-8 is shown with U+FFFD in place of what is not, and kept exactly, as
  // hex, in "fileBytes", which the reduce step reads back.
  if (platform::isUtf8(file)) {
    json.key("file").value(file);
  } else {
    json.key("file").value(platform::utf16ToUtf8(platform::utf8ToUtf16(file)));
    json.key("fileBytes").value(platform::hexOfBytes(file));
  }
  json.key("parsed").value(parsed);
  json.key("error").value(analyzer.getError());
  const platform::TextPosition& errorAt = analyzer.errorPosition();
  // The line and the column are two separate keys, each null on its own, unlike the single object
  // or null that a warning's position gets.
  json.key("errorLine");
  writeOptionalNumber(json, errorAt.line);
  json.key("errorColumn");
  writeOptionalNumber(json, errorAt.column);
  json.key("moduleMD5").digest(model ? TextView(model->moduleDigest) : TextView());
  json.key("warnings").beginArray();
  // `model` is tested before its size is read, so without a model the loop makes no pass and the
  // array comes out empty. The loops over functions, strings and calls rely on the same order.
  for (size_t i = 0; model && i < model->warnings.size(); ++i)
    json.value(model->warnings[i]);
  json.endArray();
  json.key("warningPositions").beginArray();
  for (size_t i = 0; model && i < model->warningPositions.size(); ++i)
    writePosition(json, model->warningPositions[i]);
  json.endArray();
  json.key("functions").beginArray();
  // The address of definition `i` is valid because the check at the top made both counts equal.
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
  json.key("headerCommentMD5").digest(facts ? TextView(facts->headerCommentMD5) : TextView());
  json.key("betweenCodeMD5").digest(facts ? TextView(facts->betweenSplit.code) : TextView());
  json.key("betweenCommentMD5").digest(facts ? TextView(facts->betweenSplit.comments) : TextView());
  json.key("callsByModuleName").beginArray();
  // This loop hangs on the facts, not on the model: a module with a model but no facts gets an
  // empty array.
  for (size_t i = 0; facts && i < facts->callsByModuleName.size(); ++i)
    writeCallByModuleName(json, facts->callsByModuleName[i]);
  json.endArray();
  json.key("describedNames").beginArray();
  // These names come from the caller and are written even when the module got no model.
  for (TextView name : describedNames)
    json.value(name);
  json.endArray();
  json.endObject();
  // This comes after the outermost object is closed. The line end must have reached `out` when
  // this function returns, since jsonReport cuts off the last character.
  json.finish();
}

std::string jsonReport(std::string_view file, bool parsed, const ModuleAnalyzer& analyzer,
                       const ModuleModel* model, const ModuleFacts* facts,
                       const std::vector<platform::Text>& describedNames) {
  std::ostringstream out;
  writeJsonReport(out, file, parsed, analyzer, model, facts, describedNames);
  std::string report = std::move(out).str();
  // Removes the line end that writeJsonReport puts after the object. The text is never empty here,
  // because the braces and keys are written even without a model.
  report.pop_back();
  return report;
}

std::string jsonReport(std::string_view file, bool parsed, const ModuleAnalyzer& analyzer) {
  // No facts are passed on, so the keys that depend on them are empty here even if the analyzer
  // has found some. The analyzer's model may be null, which gives the short form of the report.
  return jsonReport(file, parsed, analyzer, analyzer.model());
}

}  // namespace brenn::cli
