// One module of a configuration analysed for the cross-reference and the diff: the analyzer's
// pipeline with the configuration's common modules registered, then the module's facts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/module_analyzer.h"
#include "configuration/analysis/module_summary.h"
#include "platform/text.h"

namespace brenn::configuration {

/// What an answer takes from a module's text while analyseSources has it at hand, called on the
/// analysing thread with the module's place among the sources.
struct TextFacts {
  /// Names the form of what fromText keeps, so that a cache of another form is not read; empty
  /// when there are no text facts.
  std::string form;
  /// Takes the facts from the module's bytes and summary; with `kept`, also writes there what a
  /// cache keeps of them.
  std::function<void(size_t module, std::string_view bytes, const ModuleSummary& summary,
                     std::string* kept)>
      fromText;
  /// Takes them in place of fromText from what fromText kept for the same bytes; false when those
  /// are not of its form, and the module's text is then read.
  std::function<bool(size_t module, std::string_view kept, const ModuleSummary& summary)> fromKept;
};

/// What every module's analyzer is set up with, as brenn's options set up its own.
struct AnalysisSettings {
  bool is82 = false;
  /// The execution contexts to analyse for, as the analyzer takes them.
  int32_t contexts = kAllContexts;
  bool findStringsAndCalls = true;
  std::vector<Text> commonModules;
  std::vector<Text> searchFunctions;
  /// The summaries keep the module texts, for the answers that show them.
  bool keepTexts = false;
  /// The summaries keep the analyzer's warnings.
  bool keepWarnings = false;
  /// Module files (UTF-8) parsed first, their exported definitions taken as global ones.
  std::vector<std::string> globalsFrom;
  /// The debug log (UTF-8 path) each module's analyzer appends to, the globals files' parses
  /// first; empty for none. The caller starts it, and the modules are then analysed one after
  /// another, so that the log holds them in their order.
  std::string debugLog;
  /// Turns a module's bytes into the UTF-8 the analyzer reads (a file saved in another encoding);
  /// null to take them as they stand.
  std::function<void(std::string& bytes)> convertBytes;
  /// What an answer takes from each module's text beyond its summary (the places the language
  /// server answers with); an index cache keeps it beside the summary.
  TextFacts textFacts;
};

/// Analyses the module text `bytes` (the contents of a module file) at `path`, the module
/// `identity`. A module the analyzer fails on is summarised with `parsed` false and its message;
/// so is one whose globals file fails, and one whose debug log cannot be written ("PATH: ...").
ModuleSummary analyseModuleBytes(const std::string& path, const ModuleIdentity& identity,
                                 std::string_view bytes, const AnalysisSettings& settings);

}  // namespace brenn::configuration
