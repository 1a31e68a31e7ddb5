// The call finder: searched functions, own and global procedures, common-module procedures
// and metadata manager references, with loop depth, parameters and use of the value.
#pragma once

#include <cstdint>

namespace brenn {

class Lexer;
class ModuleModel;
class Vocabulary;

/// The type codes of CallInfo, as the host reads them.
constexpr int32_t kSearchFunctionCall = 0;
constexpr int32_t kOwnFunctionCall = 1;
constexpr int32_t kGlobalFunctionCall = 2;
constexpr int32_t kCommonModuleCall = 3;
constexpr int32_t kManagerReference = 4;
constexpr int32_t kMetadataReference = 5;

/// Scans every lexem once; false when an argument list cannot be closed, with the message
/// in the model's `errorText`. Calls recorded before the error stay in the model.
bool findCalls(const Lexer& lexer, const Vocabulary& vocabulary, ModuleModel& model);
/// findStringReferences and findCalls in one walk: each literal is read as the walk meets it,
/// not in a walk of its own that finds it gone from the cache. The references are complete
/// whatever findCalls returns.
bool findStringReferencesAndCalls(const Lexer& lexer, const Vocabulary& vocabulary,
                                  ModuleModel& model);

}  // namespace brenn
