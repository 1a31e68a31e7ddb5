// What an editor shows over a definition's name: its signature as the module's language writes
// it, the compilation directive and preprocessor conditions it stands under, and its comment.
#pragma once

#include <string>
#include <string_view>

#include "configuration/analysis/module_summary.h"

namespace brenn::configuration {

/// The hover text (Markdown, UTF-8) of definition `definition` of `module`, whose text is
/// `bytes`: the signature in a code block, then the directive and the conditions, then the
/// comment lines above the definition without their "//".
std::string definitionHover(const ModuleSummary& module, int32_t definition,
                            std::string_view bytes);

/// The signature alone: "Функция Имя(Знач А, Б = 1) Экспорт", in the keywords of `english`.
Text definitionSignature(const DefinitionSummary& definition, bool english);

}  // namespace brenn::configuration
