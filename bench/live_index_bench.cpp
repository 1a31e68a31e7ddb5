// An edit in the language server's live index: on a generated configuration of 2000 modules, the
// common module every other module calls made 100 KB and open in the editor, one of its exports
// taken away and given back in turns, each edit analysed, resolved across the workspace and its
// diagnostics and its callers' published; wall-clock time per edit (bench/run: goal 50 ms). Beside
// it the parts: the edited text analysed and placed alone, and the index brought up to date
// without the diagnostics; and an edit in a function's body, which changes no definition.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/configuration_corpus.h"
#include "configuration/answers/workspace_index.h"
#include "lsp/session.h"
#include "platform/scratch_folder.h"

namespace {

constexpr size_t kModules = 2000;
constexpr size_t kEditedBytes = 100 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::filesystem::path root() { return platform::programScratchFolder().path() / "live"; }

unsigned jobs() {
  const char* const kitJobs = std::getenv("KIT_JOBS");
  return kitJobs ? static_cast<unsigned>(std::atoi(kitJobs)) : 6;
}

// Writes the configuration once; the path of the hub, module 0, which every module calls.
const std::string& writtenConfiguration() {
  static const std::string hub = [] {
    std::string path;
    for (size_t i = 0; i < kModules; ++i) {
      const bench::ConfigurationModule module = bench::configurationModule(i);
      const std::filesystem::path file = root() / std::filesystem::u8path(module.path);
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << module.text;
      if (i == 0)
        path = file.u8string();
    }
    return path;
  }();
  return hub;
}

// The hub's text and, after it, other corpus modules' texts, to 100 KB and a little over.
std::string largeHubText() {
  std::string text = bench::configurationModule(0).text;
  for (size_t i = 2; text.size() < kEditedBytes; ++i) {
    std::string more = bench::configurationModule(i).text;
    if (more.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
      more.erase(0, kByteOrderMark.size());
    if (text.size() + more.size() <= kEditedBytes + kEditedBytes / 10)
      text += "\r\n" + more;
  }
  return text;
}

// The hub's text with one of the exports every module calls no longer exported.
std::string exportTakenAway(std::string text) {
  const std::string declaration = "Функция ЦенаПоПрайсу(Номенклатура, Дата) Экспорт";
  text.replace(text.find(declaration), declaration.size(),
               "Функция ЦенаПоПрайсу(Номенклатура, Дата)");
  return text;
}

// The hub's large text with its export and without, in the order the edits take them.
struct HubTexts {
  std::string exported = largeHubText();
  std::string withoutExport = exportTakenAway(exported);
};

const HubTexts& hubTexts() {
  static const HubTexts texts;
  return texts;
}

// What the edits published and resolved again; 0 where a benchmark does not count it.
struct EditCounts {
  size_t editedBytes = 0;
  size_t published = 0;
  size_t sentBytes = 0;
  size_t resolvedAgain = 0;
};

// Every row has the same counters, as the CSV report needs.
void setCounters(benchmark::State& state, const EditCounts& counts) {
  state.counters["edited_bytes"] = static_cast<double>(counts.editedBytes);
  state.counters["published"] = static_cast<double>(counts.published);
  state.counters["sent_bytes"] = static_cast<double>(counts.sentBytes);
  state.counters["resolved_again"] = static_cast<double>(counts.resolvedAgain);
}

// Edits of the open hub in a session, its text `first` and `second` in turns.
void timeEdits(benchmark::State& state, const std::string& first, const std::string& second) {
  const std::string& hub = writtenConfiguration();
  std::ostringstream out;
  std::ostream none(nullptr);
  lsp::ServerSettings settings;
  settings.analysis.keepWarnings = true;
  settings.jobs = jobs();
  lsp::Session session(out, none, settings);
  session.folders = {root().u8string()};
  session.buildIndex();
  session.openTexts[hub] = second;
  session.changeDocument(hub, &session.openTexts[hub]);
  bool firstNext = true;
  size_t published = 0;
  for (auto _ : state) {
    out.str({});
    std::string& text = session.openTexts[hub];
    text = firstNext ? first : second;
    firstNext = !firstNext;
    session.changeDocument(hub, &text);
    state.PauseTiming();
    const std::string sent = out.str();
    published = 0;
    for (size_t at = sent.find("publishDiagnostics"); at != std::string::npos;
         at = sent.find("publishDiagnostics", at + 1))
      ++published;
    state.ResumeTiming();
  }
  setCounters(state, {first.size(), published, out.str().size(), 0});
}

void BM_EditWithCallers(benchmark::State& state) {
  timeEdits(state, hubTexts().withoutExport, hubTexts().exported);
}

// A line typed into a function's body and taken out again: no definition changes, so no other
// module's calls are resolved again.
void BM_EditInBody(benchmark::State& state) {
  std::string typed = hubTexts().exported;
  typed.insert(typed.find("\r\nКонецФункции"), "\r\n\tИтог = 0;");
  timeEdits(state, typed, hubTexts().exported);
}

// The configuration's index as brenn lsp builds it, and the hub's module in it; -1 with the
// benchmark's error when it cannot be built.
int32_t indexWithHub(benchmark::State& state, brenn::configuration::WorkspaceIndex& index) {
  const std::string& hub = writtenConfiguration();
  brenn::configuration::AnalysisSettings settings;
  settings.keepWarnings = true;
  std::string error;
  if (!brenn::configuration::buildWorkspaceIndex({root().u8string()}, settings, jobs(), {}, index,
                                                 error)) {
    state.SkipWithError(error.c_str());
    return -1;
  }
  const int32_t module = brenn::configuration::moduleOfPath(index, hub);
  if (module < 0)
    state.SkipWithError("the hub is not in the index");
  return module;
}

// The same edits in the index alone: the text analysed and placed, the calls resolved again.
void BM_EditIndexed(benchmark::State& state) {
  brenn::configuration::WorkspaceIndex index;
  const int32_t module = indexWithHub(state, index);
  if (module < 0)
    return;
  const HubTexts& texts = hubTexts();
  brenn::configuration::replaceModuleText(index, module, texts.exported);
  bool taken = false;
  size_t resolvedAgain = 0;
  for (auto _ : state) {
    taken = !taken;
    resolvedAgain = brenn::configuration::replaceModuleText(
                        index, module, taken ? texts.withoutExport : texts.exported)
                        .size();
  }
  setCounters(state, {texts.exported.size(), 0, 0, resolvedAgain});
}

// The edited text alone: analysed as the index analyses it, and its places taken.
void BM_EditedTextAnalysed(benchmark::State& state) {
  brenn::configuration::WorkspaceIndex index;
  const int32_t module = indexWithHub(state, index);
  if (module < 0)
    return;
  const HubTexts& texts = hubTexts();
  const brenn::configuration::ModuleSummary& hub = index.modules[module];
  bool taken = false;
  for (auto _ : state) {
    taken = !taken;
    const std::string& text = taken ? texts.withoutExport : texts.exported;
    const brenn::configuration::ModuleSummary summary =
        brenn::configuration::analyseModuleBytes(hub.file, hub.identity, text, index.analysis);
    benchmark::DoNotOptimize(brenn::configuration::placesOf(text, summary));
  }
  setCounters(state, {texts.exported.size(), 0, 0, 0});
}

BENCHMARK(BM_EditWithCallers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditInBody)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditIndexed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditedTextAnalysed)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
