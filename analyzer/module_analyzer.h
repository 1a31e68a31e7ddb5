// The analysis state of one add-in object and its ParseFile pipeline.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "analyzer/debug_log.h"
#include "analyzer/digest.h"
#include "analyzer/module_facts.h"
#include "analyzer/module_model.h"
#include "analyzer/preprocessor.h"
#include "analyzer/vocabulary.h"
#include "platform/error_text.h"
#include "platform/text.h"

namespace brenn {

class Lexer;
class ModuleText;
struct ModuleDigestStart;

class ModuleAnalyzer {
 public:
  ModuleAnalyzer();
  ModuleAnalyzer(const ModuleAnalyzer&) = delete;
  ModuleAnalyzer& operator=(const ModuleAnalyzer&) = delete;

  /// Reads one module file whole (platform::readFileContents), lexes and analyses it under the
  /// host's selection of contexts (see kAllContexts); false with the message in GetError.
  bool parseFile(TextView fileName, int32_t contexts, bool findStringsAndCalls);
  /// The same pipeline over the contents of a module file already read; `name` stands for the
  /// file name in the debug log.
  bool parseBytes(TextView name, std::string_view bytes, int32_t contexts,
                  bool findStringsAndCalls);
  /// Takes the reader's message for a module file that could not be read as parseFile does,
  /// for a caller that reads the file itself; always false.
  bool failRead(TextView name, const platform::ErrorText& readError);
  /// The message of the last failure; a successful parse leaves it unchanged.
  const Text& getError() const { return errorText_.text(); }
  /// Where in the module the last failure is, when the failing pass knows its lexem.
  const platform::TextPosition& errorPosition() const { return errorText_.position(); }
  /// Switches 8.2 mode on for the life of the analyzer.
  void set82();
  bool is82() const { return is82_; }
  /// Opens (truncating) the debug log; false with the runtime's text in GetError.
  bool enableDebugMode(TextView path);
  /// Opens the debug log for appending, so that several analyzers can share one log.
  bool appendDebugLog(TextView path);
  /// Closes the debug log; false with the runtime's text in GetError when a write to it failed.
  bool closeDebugLog() { return debugLog_.close(errorText_); }
  /// The module digest of the current model; empty while there is none.
  DigestText moduleMD5() const;
  /// The digest of any text.
  const DigestText& stringMD5(TextView text);

  void addNameCommonModule(TextView name);
  void addNameSearchFunction(TextView name);
  /// Adds the exported definitions of the current model to the global functions.
  void addFunctionsToGlobal();

  /// The result of the last ParseFile that got past lexing, or null.
  const ModuleModel* model() const { return model_.get(); }
  /// How many models ParseFile has created: a call that leaves it unchanged failed before
  /// its model, and the current model, if any, describes an earlier module.
  int32_t modelsCreated() const { return modelsCreated_; }
  /// The built-in words and the names the host added.
  const Vocabulary& vocabulary() const { return vocabulary_; }
  /// Has every ParseFile from then on that creates a model also run the facts pass, whose
  /// digests share the lanes with the model's.
  void setFindFacts(bool find) { findFacts_ = find; }
  /// Has every ParseFile from then on leave the digests of its model and facts to `batch` (null:
  /// compute them itself), so that those of several modules share the lanes. They are empty
  /// until the caller runs the batch, which it must do before the analyzer parses again or ends.
  void setDigestBatch(DigestBatch* batch) { sharedDigests_ = batch; }
  /// The facts of the current model when the pass ran for it, or null.
  const ModuleFacts* facts() const { return facts_.get(); }

 private:
  /// Loads the module through `load`, which leaves its message in `errorText_` when it fails,
  /// then lexes it and runs the passes.
  template <class Load>
  bool runGuarded(TextView name, int32_t contexts, bool findStringsAndCalls, Load load);
  /// Decodes `bytes` into `text`, or takes its message.
  bool decode(ModuleText& text, std::string_view bytes);
  bool runPipeline(ModuleText& text, int32_t contexts, bool findStringsAndCalls);
  /// The passes over the model just created, from the module digest on; they leave the model's
  /// digests to `digests`.
  bool runPasses(Lexer& lexer, const ModuleDigestStart& digestStart, int32_t contexts,
                 bool findStringsAndCalls, DigestBatch& digests);
  /// Writes `text` to the debug log when debugging is on.
  void log(TextView text);

  platform::ErrorText errorText_;
  std::unique_ptr<ModuleModel> model_;
  Vocabulary vocabulary_;
  bool is82_ = false;
  DigestText stringDigest_;
  DebugLog debugLog_;
  int32_t modelsCreated_ = 0;
  bool findFacts_ = false;
  std::unique_ptr<ModuleFacts> facts_;
  DigestBatch* sharedDigests_ = nullptr;
};

}  // namespace brenn
