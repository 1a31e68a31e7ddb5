// The definitions pass: every procedure and function with its parameters, export mark,
// spans, context mask, 8.2 directive and digest.
#pragma once

namespace brenn {

class DigestBatch;
class LanguageTables;
class Lexer;
class ModuleModel;

/// Walks the top-level lexems, marking the declared names; false after the first structural
/// error, whose message is then the model's `errorText`. Definitions found before the error stay
/// in the model.
bool findDefinitions(Lexer& lexer, const LanguageTables& tables, ModuleModel& model);
/// The same, the definitions' digests left to `digests`, which computes them when it runs.
bool findDefinitions(Lexer& lexer, const LanguageTables& tables, ModuleModel& model,
                     DigestBatch& digests);

}  // namespace brenn
