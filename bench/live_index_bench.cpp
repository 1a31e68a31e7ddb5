// An edit in the language server's live index: on a generated configuration of 2000 modules, the
// common module every other module calls made 100 KB and open in the editor, one of its exports
// taken away and given back in turns, each edit analysed, resolved across the workspace and its
// diagnostics and its callers' published; wall-clock time per edit (bench/run: goal 50 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/configuration_corpus.h"
#include "lsp/session.h"
#include "platform/scratch_folder.h"

namespace {

constexpr size_t kModules = 2000;
constexpr size_t kEditedBytes = 100 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

unsigned jobs() {
  const char* const kitJobs = std::getenv("KIT_JOBS");
  return kitJobs ? static_cast<unsigned>(std::atoi(kitJobs)) : 6;
}

// Writes the configuration; the path of the hub, module 0, which every module calls.
std::string writeConfiguration(const std::filesystem::path& root) {
  std::string hub;
  for (size_t i = 0; i < kModules; ++i) {
    const bench::ConfigurationModule module = bench::configurationModule(i);
    const std::filesystem::path path = root / std::filesystem::u8path(module.path);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << module.text;
    if (i == 0)
      hub = path.u8string();
  }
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

void BM_EditWithCallers(benchmark::State& state) {
  const std::filesystem::path root = platform::programScratchFolder().path() / "live";
  const std::string hub = writeConfiguration(root);
  std::ostringstream out;
  std::ostream none(nullptr);
  lsp::ServerSettings settings;
  settings.analysis.keepWarnings = true;
  settings.jobs = jobs();
  lsp::Session session(out, none, settings);
  session.folders = {root.u8string()};
  session.buildIndex();
  const std::string exported = largeHubText();
  std::string withoutExport = exported;
  const std::string declaration = "Функция ЦенаПоПрайсу(Номенклатура, Дата) Экспорт";
  withoutExport.replace(withoutExport.find(declaration), declaration.size(),
                        "Функция ЦенаПоПрайсу(Номенклатура, Дата)");
  session.openTexts[hub] = exported;
  session.changeDocument(hub, &session.openTexts[hub]);
  bool taken = false;
  size_t published = 0;
  for (auto _ : state) {
    out.str({});
    taken = !taken;
    std::string& text = session.openTexts[hub];
    text = taken ? withoutExport : exported;
    session.changeDocument(hub, &text);
    state.PauseTiming();
    const std::string sent = out.str();
    published = 0;
    for (size_t at = sent.find("publishDiagnostics"); at != std::string::npos;
         at = sent.find("publishDiagnostics", at + 1))
      ++published;
    state.ResumeTiming();
  }
  state.counters["edited_bytes"] = static_cast<double>(exported.size());
  state.counters["published"] = static_cast<double>(published);
  state.counters["sent_bytes"] = static_cast<double>(out.str().size());
}

BENCHMARK(BM_EditWithCallers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
