// Where in a module's text the language server's answers point: each definition's name and
// extent, each call's name, and the region lines, in the protocol's positions.
#pragma once

#include <string_view>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "lsp/text_positions.h"

namespace brenn::configuration {

/// A `#Область Name` ... `#КонецОбласти` stretch (`#Region` ... `#EndRegion`).
struct RegionPlace {
  Text name;
  /// From the region line to the end of the line that closes it (or of the text).
  lsp::TextSpan extent;
  lsp::TextSpan nameSpan;
  /// The index of the enclosing region, always an earlier one; -1 at the top.
  int32_t parent = -1;
};

struct ModulePlaces {
  /// One per definition of the summary.
  std::vector<lsp::TextSpan> definitionNames;
  /// From the start of the definition's first line to the end of its last.
  std::vector<lsp::TextSpan> definitionExtents;
  /// One per call of the summary: the called procedure's name as written; where the line does
  /// not show it, an empty span at the line's start.
  std::vector<lsp::TextSpan> calls;
  /// In the order of their lines.
  std::vector<RegionPlace> regions;
  /// One per warning the summary keeps, and the error of a module that failed: from the
  /// analyzer's column to the end of its line.
  std::vector<lsp::TextSpan> warnings;
  lsp::TextSpan error;
};

/// The places of the module `summary` describes, whose text is `bytes` (UTF-8).
ModulePlaces placesOf(std::string_view bytes, const ModuleSummary& summary);

}  // namespace brenn::configuration
