// Everything found in one module: digests, definitions, blocks, string references, calls
// and warnings. The model owns every text it holds; the lexems it was built from belong to
// the ParseFile call that created it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analyzer/digest.h"
#include "analyzer/source_text.h"
#include "platform/error_text.h"
#include "platform/format.h"
#include "platform/text.h"

namespace brenn {

using platform::Text;
using platform::TextView;

struct ParameterInfo {
  Text name;
  /// Source text of the default value; none when the parameter has none.
  std::optional<Text> defaultValue;
  bool byValue = false;
};

struct FunctionInfo {
  Text name;
  bool isFunction = false;
  bool isExport = false;
  int32_t contextMask = 0;
  int32_t directive82 = 0;
  int32_t lexemStart = 0;
  int32_t lexemDeclarationFinish = 0;
  int32_t lexemFinish = 0;
  int32_t lineStart = 0;
  int32_t lineDeclarationFinish = 0;
  int32_t lineFinish = 0;
  DigestText md5;
  std::vector<ParameterInfo> parameters;
};

/// The code before the first or after the last definition.
struct BlockInfo {
  bool exists = false;
  int32_t firstLexem = 0;
  int32_t lastLexem = 0;
  int32_t firstLine = 0;
  int32_t lastLine = 0;
  DigestText digest;
};

/// A metadata reference written inside a string literal.
struct StringInfo {
  int32_t lexem = 0;
  int32_t line = 0;
  Text value;
};

struct CallInfo {
  Text name;
  int32_t type = 0;
  int32_t cycle = 0;
  int32_t lexem = 0;
  int32_t line = 0;
  bool needResult = false;
  bool asFunction = false;
  /// The source text of each argument; an entry may be empty.
  std::vector<SourceText> parameters;
  /// Index in `ModuleModel::functions` of the definition whose body holds the call; -1 for a
  /// call in the start or end block.
  int32_t definition = -1;
  /// The column of the call's first character, 1-based, in UTF-16 units.
  int32_t column = 0;
};

class ModuleModel {
 public:
  explicit ModuleModel(bool is82) : is82(is82) {}

  /// Formats a warning (cut at 255 units) and keeps it; warnings never stop a pass.
  template <class... Args>
  void addWarning(TextView format, const Args&... args) {
    addWarningAt({}, format, args...);
  }
  /// The same, at a known place in the module.
  template <class... Args>
  void addWarningAt(platform::TextPosition where, TextView format, const Args&... args) {
    warnings.push_back(platform::ErrorText::format(format, args...));
    warningPositions.push_back(where);
  }
  /// Keeps a message some pass has already written, cut at 255 units as a formatted one is.
  void addMessageAt(platform::TextPosition where, TextView message) {
    warnings.emplace_back(message.substr(0, platform::ErrorText::kMaxUnits));
    warningPositions.push_back(where);
  }

  /// Message of a failing definitions or calls pass.
  platform::ErrorText errorText;
  DigestText moduleDigest;
  std::vector<FunctionInfo> functions;
  std::vector<StringInfo> strings;
  std::vector<CallInfo> calls;
  std::vector<Text> warnings;
  /// The place of each warning, in the order of `warnings`.
  std::vector<platform::TextPosition> warningPositions;
  BlockInfo startBlock;
  BlockInfo endBlock;
  bool is82;
};

}  // namespace brenn
