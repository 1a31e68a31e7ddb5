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

/// Scans every lexem once for the calls and, as findStringReferences does, for the references
/// in the string literals, each read as the walk meets it rather than in a walk of its own that
/// finds it gone from the cache. False when an argument list cannot be closed, with the message
/// in the model's `errorText`; calls recorded before the error stay in the model, and the
/// references are all there whatever the result.
bool findStringReferencesAndCalls(const Lexer& lexer, const Vocabulary& vocabulary,
                                  ModuleModel& model);

}  // namespace brenn
