// Module summaries from a model and its facts.
#include "configuration/analysis/module_summary.h"

#include "analyzer/module_model.h"

namespace brenn::configuration {
namespace {

// Condenses one analysed module into a ModuleSummary: the model gives names, lines, parameters and
// calls, while the facts give body digests, splits, locals and the calls by module name.
// summariseModule pairs the two by index, so the facts must come from the same model, and it packs
// the digests as it copies them. One pool of shared texts serves the definitions first and then
// both kinds of calls. callByModuleName is kept apart because saved lines are turned into call
// summaries through it too.
BlockSummary blockSummary(const BlockInfo& block, const DigestText& bodyMD5,
                          const SplitDigests& split) {
  return {block.exists, block.firstLine, PackedDigest(block.digest), PackedDigest(bodyMD5),
          PackedSplit(split)};
}

}  // namespace

// Sets neither the column nor the argument count: they stay 0 and -1, and the caller fills in the
// column.
CallSummary callByModuleName(TextView module, TextView procedure, TextView variable,
                             TextView lookupName, int32_t line, int32_t definition,
                             platform::SharedTexts& texts) {
  const Text written = variable.empty()
                           ? Text(lookupName) + u"(\"" + Text(module) + u"\")." + Text(procedure)
                           : Text(variable) + u"." + Text(procedure);
  return {texts.shared(Text(module) + u"." + Text(procedure)), kCallByModuleNameType, line,
          definition, texts.shared(written)};
}

ModuleSummary summariseModule(const std::string& file, const ModuleIdentity& identity, bool parsed,
                              TextView error, const ModuleModel* model, const ModuleFacts& facts,
                              bool keepText) {
  ModuleSummary summary;
  summary.file = file;
  summary.identity = identity;
  summary.parsed = parsed;
  summary.error = Text(error);
  // Without a model the digests stay in their Empty form and the lists stay empty, so
  // hasSplitDigests() is false.
  if (!model)
    return summary;
  summary.moduleMD5 = PackedDigest(model->moduleDigest);
  summary.bodyMD5 = PackedDigest(facts.bodyMD5);
  // A workspace keeps every module's summary at once: each list is taken at its size, without
  // the spare room of growing one entry at a time.
  summary.definitions.reserve(model->functions.size());
  platform::SharedTexts texts;
  for (size_t i = 0; i < model->functions.size(); ++i) {
    const FunctionInfo& function = model->functions[i];
    DefinitionSummary definition;
    definition.name = function.name;
    definition.isFunction = function.isFunction;
    definition.isExport = function.isExport;
    definition.line = function.lineStart;
    definition.lineFinish = function.lineFinish;
    definition.md5 = PackedDigest(function.md5);
    definition.parameters.reserve(function.parameters.size());
    definition.parameterForms.reserve(function.parameters.size());
    for (const ParameterInfo& parameter : function.parameters) {
      definition.parameters.push_back(texts.shared(parameter.name));
      // A form is added even for a parameter without a default, which keeps both lists the same
      // length and matched by index.
      definition.parameterForms.push_back({});
      if (parameter.defaultValue)
        definition.parameterForms.back().defaultValue = texts.shared(*parameter.defaultValue);
      definition.parameterForms.back().byValue = parameter.byValue;
    }
    // A definition the facts don't reach keeps an empty body digest, an empty split and no locals.
    if (i < facts.definitions.size()) {
      definition.bodyMD5 = PackedDigest(facts.definitions[i].bodyMD5);
      definition.split = PackedSplit(facts.definitions[i].split);
      const LocalNames locals = facts.localsOf(facts.definitions[i]);
      definition.locals.reserve(locals.end() - locals.begin());
      for (const TextView local : locals)
        definition.locals.push_back(texts.shared(local));
    }
    // Each function is added in the model's order, so the definition index held by a call finds
    // its definition here.
    summary.definitions.push_back(std::move(definition));
  }
  summary.calls.reserve(model->calls.size() + facts.callsByModuleName.size());
  for (const CallInfo& call : model->calls) {
    CallSummary summarised{texts.shared(call.name), call.type, call.line, call.definition, {}};
    summarised.column = call.column;
    // The -1 keeps a call without an argument list apart from one with zero parameters.
    summarised.arguments = call.asFunction ? static_cast<int32_t>(call.parameters.size()) : -1;
    summary.calls.push_back(std::move(summarised));
  }
  for (const CallByModuleName& call : facts.callsByModuleName) {
    // `lookup` indexes the model's own calls. Outside their range the name is left empty, which
    // shows only in a direct call's written text.
    const TextView lookup =
        call.lookup >= 0 && call.lookup < static_cast<int32_t>(model->calls.size())
            ? TextView(model->calls[call.lookup].name)
            : TextView();
    summary.calls.push_back(callByModuleName(call.module, call.procedure, call.variable, lookup,
                                             call.line, call.definition, texts));
    summary.calls.back().column = call.column;
  }
  summary.startBlock = blockSummary(model->startBlock, facts.startBodyMD5, facts.startSplit);
  summary.endBlock = blockSummary(model->endBlock, facts.endBodyMD5, facts.endSplit);
  summary.headerCommentMD5 = PackedDigest(facts.headerCommentMD5);
  summary.betweenSplit = PackedSplit(facts.betweenSplit);
  // The marks are collected whether or not the summary keeps the text.
  if (facts.text)
    summary.ignores = ignoreMarksIn(*facts.text);
  if (keepText)
    summary.text = facts.text;
  return summary;
}

}  // namespace brenn::configuration
