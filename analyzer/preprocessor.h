// Preprocessor directives: the evaluator of "#Если" lines and the pass that gives every
// lexem the execution contexts in which it is compiled.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analyzer/name_list.h"
#include "platform/error_text.h"
#include "platform/text.h"

namespace brenn {

using platform::TextView;

class LanguageTables;
class Lexer;
class ModuleModel;

/// The host's selection of every base context: Client, Server and External connection.
constexpr int32_t kAllContexts = 7;

/// The five execution contexts; bit k of a mask is context k.
struct ContextSet {
  std::array<bool, 5> contexts{};

  static ContextSet ofMask(int32_t mask);
  /// The base set of a host selection: bit 0 Client, bit 1 Server, bit 2 External connection.
  static ContextSet ofSelection(int32_t selection);
  int32_t mask() const;
  ContextSet intersection(const ContextSet& other) const;
  ContextSet unionWith(const ContextSet& other) const;
  ContextSet complement() const;
  bool empty() const;
};

/// The nesting of the "#Если" blocks of one module, read line by line.
class PreprocessorEvaluator {
 public:
  explicit PreprocessorEvaluator(const LanguageTables& tables);

  /// Empties the stacks and pushes the base set of `selection` as level 0.
  void reset(int32_t selection);
  /// Processes the text of one PreprocessorLine lexem; on false `errorText` holds the reason.
  bool processLine(TextView line);
  /// The contexts in which the current branch is active.
  const ContextSet& currentEffectiveSet() const;
  /// True when every opened block was closed.
  bool finish();

  const platform::ErrorText& errorText() const { return errorText_; }

 private:
  enum class DirectiveKind : uint8_t { Malformed, If, ElseIf, Else, EndIf };

  /// The kind a directive's word names; Malformed for any other word.
  DirectiveKind kindOf(const NameKey& word) const;
  /// Reads the kind of a directive line and, for "#Если" and "#ИначеЕсли", its condition.
  DirectiveKind parseLine(TextView line, ContextSet& condition);
  /// The contexts in which the condition holds, as evaluated when the same text came first;
  /// false when it is malformed.
  bool evaluateKnown(TextView condition, ContextSet& result);
  /// Keeps one of the evaluator's fixed messages, which need no formatting; always false.
  bool fail(TextView message);
  /// Computes the effective set of the branch just entered; false when it is empty.
  bool enterBranch();
  void openBlock(const ContextSet& condition);
  void closeBlock();

  const LanguageTables& tables_;
  platform::ErrorText errorText_;
  std::vector<ContextSet> conditions_, taken_, effective_;
  std::vector<DirectiveKind> kinds_;
  int32_t depth_ = 0;
  /// A module repeats a few conditions many times; the first ones are kept with their outcome,
  /// at most kKnownConditions of them, so that every search stays short.
  struct KnownCondition {
    platform::Text text;
    bool valid;
    ContextSet contexts;
  };
  static constexpr size_t kKnownConditions = 16;
  std::vector<KnownCondition> knownConditions_;
};

/// Gives every lexem that is not a PreprocessorLine the mask of its branch under the host's
/// selection `contexts` (Lexer::contextMaskOf); problems become warnings of the model. Does
/// nothing in 8.2 mode.
void runPreprocessorPass(Lexer& lexer, const LanguageTables& tables, int32_t contexts,
                         ModuleModel& model);

}  // namespace brenn
