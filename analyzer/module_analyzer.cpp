// The ParseFile pipeline: load, lex, then the passes over a fresh model, in a fixed order.
#include "analyzer/module_analyzer.h"

#include <new>
#include <stdexcept>
#include <string>

#include "analyzer/blocks.h"
#include "analyzer/call_finder.h"
#include "analyzer/definitions.h"
#include "analyzer/language_tables.h"
#include "analyzer/lexer.h"
#include "analyzer/module_text.h"
#include "analyzer/preprocessor.h"
#include "platform/file_contents.h"
#include "platform/format.h"

namespace brenn {
namespace {

// The module digest covers its first to its last lexem; a module without any has none. The
// decoding hashed most of it already, from the first lexem on where it found that lexem where the
// lexer did.
void digestModule(const Lexer& lexer, const ModuleDigestStart& start, ModuleModel& model,
                  DigestBatch& digests) {
  if (lexer.count() == 0)
    return;
  const int32_t begin = lexer.lexemAt(0)->begin;
  const int32_t end = lexer.lexemAt(lexer.count() - 1)->end;
  const TextView stretch = lexer.moduleText().substr(begin, end - begin);
  if (start.begin == begin && start.units <= stretch.size())
    model.moduleDigest = digestResumed(start.state, start.units, stretch.substr(start.units));
  else
    digests.add(stretch, model.moduleDigest);
}

}  // namespace

ModuleAnalyzer::ModuleAnalyzer() : vocabulary_(LanguageTables::shared()) {}

bool ModuleAnalyzer::parseFile(TextView fileName, int32_t contexts, bool findStringsAndCalls) {
  // The bytes go once decoded, before the lexems take their room.
  return runGuarded(fileName, contexts, findStringsAndCalls, [&](ModuleText& text) {
    std::string bytes;
    return platform::readFileContents(fileName, bytes, errorText_) && decode(text, bytes);
  });
}

bool ModuleAnalyzer::parseBytes(TextView name, std::string_view bytes, int32_t contexts,
                                bool findStringsAndCalls) {
  return runGuarded(name, contexts, findStringsAndCalls,
                    [&](ModuleText& text) { return decode(text, bytes); });
}

bool ModuleAnalyzer::failRead(TextView name, const platform::ErrorText& readError) {
  return runGuarded(name, 0, false, [&](ModuleText&) {
    errorText_ = readError;
    return false;
  });
}

bool ModuleAnalyzer::decode(ModuleText& text, std::string_view bytes) {
  // In the caller's batch the module digest is one more stretch in lanes that the stretches of
  // other modules keep busy, which costs less than hashing it one stream on the way.
  if (sharedDigests_ ? text.decode(bytes) : text.decodeDigesting(bytes))
    return true;
  errorText_ = text.errorText();
  return false;
}

template <class Load>
bool ModuleAnalyzer::runGuarded(TextView name, int32_t contexts, bool findStringsAndCalls,
                                Load load) {
  try {
    log(platform::formatText(u"-----------------------------------------------------\n%s\n",
                             {name}));
    ModuleText text;
    if (!load(text))
      return false;
    return runPipeline(text, contexts, findStringsAndCalls);
  } catch (const std::bad_alloc&) {
    // A pass ran out of memory: the size it asked for is unknown here.
    return platform::failAllocation(errorText_, 0);
  } catch (const std::length_error&) {
    return platform::failAllocation(errorText_, 0);
  }
}

bool ModuleAnalyzer::runPipeline(ModuleText& text, int32_t contexts, bool findStringsAndCalls) {
  log(u"Файл открыт");
  Lexer lexer;
  if (!lexer.lex(text)) {
    errorText_ = lexer.errorText();
    return false;
  }
  if (debugLog_.isOpen())
    lexer.dump(debugLog_);

  model_.reset();
  facts_.reset();
  model_ = std::make_unique<ModuleModel>(is82_);
  ++modelsCreated_;
  // The passes ask for the model's digests, which are computed together at the end, with those
  // of the facts pass, or later with other modules' in the caller's batch, which keeps the texts
  // they are read from.
  DigestBatch ownDigests;
  DigestBatch& digests = sharedDigests_ ? *sharedDigests_ : ownDigests;
  digests.keep(lexer.sharedText());
  bool parsed = false;
  try {
    parsed = runPasses(lexer, text.moduleDigestStart(), contexts, findStringsAndCalls, digests);
  } catch (...) {
    // A model whose pass ran out of memory keeps the digests asked for before, as the host reads
    // it afterwards.
    ownDigests.run();
    throw;
  }
  if (findFacts_) {
    facts_ = std::make_unique<ModuleFacts>();
    findModuleFacts(lexer, *model_, digests, *facts_);
  }
  ownDigests.run();
  return parsed;
}

bool ModuleAnalyzer::runPasses(Lexer& lexer, const ModuleDigestStart& digestStart, int32_t contexts,
                               bool findStringsAndCalls, DigestBatch& digests) {
  ModuleModel& model = *model_;
  const LanguageTables& tables = vocabulary_.tables();
  digestModule(lexer, digestStart, model, digests);
  log(u"Вычислен хэш\n");
  if (!is82_) {
    runPreprocessorPass(lexer, tables, contexts, model);
    log(u"Разобраны директивы\n");
  }
  if (!findDefinitions(lexer, tables, model, digests)) {
    errorText_ = model.errorText;
    return false;
  }
  log(u"Найдены функции\n");
  findBlocks(lexer, model, digests);
  log(u"Найдены начальный и конечный блоки\n");
  if (!findStringsAndCalls)
    return true;
  const bool callsFound = findStringReferencesAndCalls(lexer, vocabulary_, model);
  log(u"Найдены строки\n");
  if (!callsFound) {
    errorText_ = model.errorText;
    return false;
  }
  log(u"Найдены вызовы\n");
  return true;
}

void ModuleAnalyzer::log(TextView text) {
  if (debugLog_.isOpen())
    debugLog_.write(text);
}

void ModuleAnalyzer::set82() { is82_ = true; }

bool ModuleAnalyzer::enableDebugMode(TextView path) {
  return debugLog_.open(path, DebugLog::Mode::Truncate, errorText_);
}

bool ModuleAnalyzer::appendDebugLog(TextView path) {
  return debugLog_.open(path, DebugLog::Mode::Append, errorText_);
}

DigestText ModuleAnalyzer::moduleMD5() const {
  return model_ ? model_->moduleDigest : DigestText();
}

const DigestText& ModuleAnalyzer::stringMD5(TextView text) {
  stringDigest_ = digest(text);
  return stringDigest_;
}

void ModuleAnalyzer::addNameCommonModule(TextView name) { vocabulary_.addCommonModule(name); }

void ModuleAnalyzer::addNameSearchFunction(TextView name) { vocabulary_.addSearchFunction(name); }

void ModuleAnalyzer::addFunctionsToGlobal() {
  if (!model_)
    return;
  for (const FunctionInfo& function : model_->functions) {
    if (function.isExport)
      vocabulary_.addGlobalFunction(function.name);
  }
}

}  // namespace brenn
