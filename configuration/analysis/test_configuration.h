// Test support: modules analysed from texts in memory, with the common modules of the
// configuration registered, as the cross-reference and the diff receive them.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "configuration/analysis/module_analysis.h"
#include "platform/text.h"

namespace brenn::configuration {

/// A path and the UTF-8 text of its module.
using ModuleSource = std::pair<std::string, std::string>;

/// Analyses `text` as the module at `path` with `commonModules` registered.
inline ModuleSummary summaryOf(const std::string& path, const std::string& text,
                               const std::vector<std::string>& commonModules = {}) {
  AnalysisSettings settings;
  for (const std::string& name : commonModules)
    settings.commonModules.push_back(platform::utf8ToUtf16(name));
  ModuleSummary summary =
      analyseModuleBytes(path, identifyModule(platform::utf8ToUtf16(path)), text, settings);
  EXPECT_TRUE(summary.parsed) << path << ": " << platform::utf16ToUtf8(summary.error);
  return summary;
}

/// The summaries of a whole configuration, every module analysed with every common module of
/// `sources` registered.
inline std::vector<ModuleSummary> configurationOf(const std::vector<ModuleSource>& sources) {
  std::vector<std::string> commonModules;
  for (const ModuleSource& source : sources) {
    const ModuleIdentity identity = identifyModule(platform::utf8ToUtf16(source.first));
    if (identity.role() == ModuleRole::Common)
      commonModules.push_back(platform::utf16ToUtf8(identity.object));
  }
  std::vector<ModuleSummary> modules;
  for (const ModuleSource& source : sources)
    modules.push_back(summaryOf(source.first, source.second, commonModules));
  return modules;
}

// Every field of a summary that the cache holds, a line per part.
inline std::string dumpOf(const ModuleSummary& summary) {
  std::ostringstream out;
  const auto text = [](TextView text) { return "'" + platform::utf16ToUtf8(text) + "'"; };
  // The form shows too, so that a digest of another text never passes for the digest itself.
  const auto digest = [&](const PackedDigest& digest) {
    return std::to_string(static_cast<int>(digest.form())) + text(digest.text());
  };
  const auto split = [&](const PackedSplit& split) {
    return digest(split.code) + "/" + digest(split.comments);
  };
  out << "module parsed=" << summary.parsed << " error=" << text(summary.error) << " at "
      << summary.errorPosition.line << ":" << summary.errorPosition.column << " "
      << digest(summary.moduleMD5) << " " << digest(summary.bodyMD5) << " header "
      << digest(summary.headerCommentMD5) << " between " << split(summary.betweenSplit) << "\n";
  for (const DefinitionSummary& d : summary.definitions) {
    out << "definition " << text(d.name) << " function=" << d.isFunction << " export=" << d.isExport
        << " " << d.line << "-" << d.lineFinish << " " << digest(d.md5) << " " << digest(d.bodyMD5)
        << " " << split(d.split) << " (";
    for (size_t i = 0; i < d.parameters.size(); ++i)
      out << text(d.parameters[i]) << " byValue=" << d.parameterForms[i].byValue << " default="
          << (d.parameterForms[i].defaultValue ? text(*d.parameterForms[i].defaultValue) : "none")
          << "; ";
    out << ") locals";
    for (const platform::SharedText& local : d.locals)
      out << " " << text(local);
    out << "\n";
  }
  for (const CallSummary& c : summary.calls)
    out << "call " << text(c.name) << " type " << c.type << " line " << c.line << ":" << c.column
        << " in " << c.definition << " written " << text(c.written) << " arguments " << c.arguments
        << "\n";
  for (const IgnoreMark& mark : summary.ignores)
    out << "ignore " << text(mark.rule) << " at " << mark.line << "\n";
  for (const WarningSummary& w : summary.warnings)
    out << "warning " << text(w.text) << " at " << w.where.line << ":" << w.where.column << "\n";
  for (const BlockSummary* b : {&summary.startBlock, &summary.endBlock})
    out << "block exists=" << b->exists << " line " << b->line << " " << digest(b->md5) << " "
        << digest(b->bodyMD5) << " " << split(b->split) << "\n";
  return out.str();
}

}  // namespace brenn::configuration
