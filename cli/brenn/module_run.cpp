// The analysis of one batch of module files after another: set-up and parse of each file, its
// digests run in the lanes beside those of the files before and after it, and the report and
// diagnostics of each once its digests are done.
#include "cli/brenn/module_run.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <new>
#include <sstream>

#include "cli/brenn/diagnostics.h"
#include "cli/brenn/json_report.h"
#include "cli/brenn/module_encoding.h"
#include "cli/brenn/module_reading.h"
#include "cli/brenn/text_report.h"
#include "configuration/sources/data_descriptions.h"
#include "configuration/sources/module_files.h"
#include "platform/error_text.h"
#include "platform/file.h"

namespace brenn::cli {
namespace {

std::vector<platform::Text> textsOf(const std::vector<std::string>& names) {
  std::vector<platform::Text> texts;
  for (const std::string& name : names)
    texts.push_back(platform::utf8ToUtf16(name));
  return texts;
}

// A batch is the task of one thread, whose files' digests share the lanes: all the files when one
// thread takes them all, else up to kBatchFiles files, and beyond the first of them up to
// kBatchBytes, so that the threads share the files out evenly. At the end of a batch the lanes
// run empty.
constexpr size_t kBatchFiles = 16;
constexpr int64_t kBatchBytes = 1 << 20;

// A module is held, with its texts, lexems and model, until its digests are done. Two stretches
// of every module are about as long as the module (its text and its layout-free text), and the
// lanes go on with them while the modules after it are parsed and their stretches fill the other
// lanes, up to kHeldBytes of those modules; then the lanes finish the first one's.
constexpr int64_t kHeldBytes = 1 << 20;

// Where each batch starts in `files`, then their count. Analyzers that share a debug log write to
// it one file after the other, so each file is a batch of its own then.
std::vector<size_t> batchStartsOf(const Options& options, const std::vector<int64_t>& sizes,
                                  unsigned jobs) {
  const bool oneBatch = jobs == 1 && options.debugLog.empty();
  const size_t most = options.debugLog.empty() ? kBatchFiles : 1;
  std::vector<size_t> starts;
  int64_t bytes = 0;
  for (size_t i = 0; i < options.files.size(); ++i) {
    const int64_t size = i < sizes.size() ? std::max<int64_t>(sizes[i], 0) : 0;
    if (starts.empty() ||
        (!oneBatch && (i - starts.back() == most || bytes + size > kBatchBytes))) {
      starts.push_back(i);
      bytes = 0;
    }
    bytes += size;
  }
  starts.push_back(options.files.size());
  return starts;
}

// The bytes of each batch, -1 where a file's size is unknown; none when no size is known.
std::vector<int64_t> batchSizesOf(const std::vector<size_t>& starts,
                                  const std::vector<int64_t>& sizes) {
  if (sizes.size() != starts.back())
    return {};
  std::vector<int64_t> batchSizes;
  for (size_t batch = 0; batch + 1 < starts.size(); ++batch) {
    int64_t bytes = 0;
    for (size_t i = starts[batch]; i < starts[batch + 1] && bytes >= 0; ++i)
      bytes = sizes[i] < 0 ? -1 : bytes + sizes[i];
    batchSizes.push_back(bytes);
  }
  return batchSizes;
}

// The names the description beside the module file gives; none for the standard input.
std::vector<platform::Text> describedNamesOf(const std::string& file) {
  if (file == kStandardInput)
    return {};
  return configuration::readDescribedNames(file, configuration::moduleFileAt(file).identity);
}

}  // namespace

// A module parsed, whose report waits for the digests of its batch.
struct ModuleRun::ParsedModule {
  size_t index = 0;
  ModuleAnalyzer analyzer;
  // Out of memory after the analyzer had asked for digests, which must find it still there.
  bool outOfMemory = false;
  bool ready = false;
  bool parsed = false;
  const ModuleModel* model = nullptr;
  // The bytes of the module file, and the group of its digests.
  int64_t bytes = 0;
  size_t group = 0;
  // What the set-up told, printed before the report, so that each file's messages keep their
  // order.
  std::string setUpMessages;
  std::string encodingHint;
};

ModuleRun::ModuleRun(const Options& options, const std::vector<int64_t>& sizes, unsigned jobs,
                     ProgressLine* progress)
    : options_(options),
      progress_(progress),
      commonModules_(textsOf(options.commonModules)),
      searchFunctions_(textsOf(options.searchFunctions)),
      warningLines_(options.warnings.value_or(options.files.size() > 1 ? WarningLines::kGrouped
                                                                       : WarningLines::kAll)),
      batchStarts_(batchStartsOf(options, sizes, jobs)),
      batchSizes_(batchSizesOf(batchStarts_, sizes)) {}

bool ModuleRun::setUp(ModuleAnalyzer& analyzer, std::ostream& err) {
  if (options_.is82)
    analyzer.set82();
  for (const platform::Text& name : commonModules_)
    analyzer.addNameCommonModule(name);
  for (const platform::Text& name : searchFunctions_)
    analyzer.addNameSearchFunction(name);
  bool ready = true;
  if (!options_.debugLog.empty()) {
    const platform::Text path = platform::pathFromBytes(options_.debugLog);
    if (logStarted_ ? analyzer.appendDebugLog(path) : analyzer.enableDebugMode(path))
      logStarted_ = true;
    else
      ready = report(options_.debugLog, analyzer, err);
  }
  for (const std::string& globals : options_.globalsFrom) {
    if (!parse(analyzer, globals))
      ready = report(globals, analyzer, err);
    analyzer.addFunctionsToGlobal();
  }
  return ready;
}

bool ModuleRun::report(const std::string& path, platform::TextView message, std::ostream& err) {
  err << "brenn: " << path << ": " << platform::utf16ToUtf8(message) << "\n";
  return false;
}

bool ModuleRun::parseModule(ModuleAnalyzer& analyzer, const std::string& file, std::string& bytes) {
  const platform::Text name = platform::pathFromBytes(file);
  platform::ErrorText readError;
  if (!readModuleFile(file, bytes, readError))
    return analyzer.failRead(name, readError);
  // A file taken in another encoding is converted here, before the analyzer sees it.
  convertForAnalysis(options_.encoding, bytes);
  return analyzer.parseBytes(name, bytes, options_.contexts, options_.findStringsAndCalls);
}

bool ModuleRun::analyseBatch(size_t batch, std::ostream& out, std::ostream& err) {
  const size_t end = batchStarts_[batch + 1];
  // The first file not reported yet.
  size_t next = batchStarts_[batch];
  bool all = true;
  try {
    // Declared before the modules, whose results it points to, so that it outlives them.
    DigestBatch digests;
    // The modules parsed and not reported yet, in their order, the first of them file `next`,
    // and their bytes.
    std::deque<std::unique_ptr<ParsedModule>> held;
    int64_t heldBytes = 0;
    auto reportFirst = [&] {
      ParsedModule* const module = held.front().get();
      all = (module && !module->outOfMemory ? finish(*module, out, err)
                                            : reportOutOfMemory(next, err)) &&
            all;
      heldBytes -= module ? module->bytes : 0;
      held.pop_front();
      ++next;
    };
    for (size_t index = next; index < end; ++index) {
      held.push_back(start(index, digests));
      if (held.back()) {
        held.back()->group = digests.endGroup();
        heldBytes += held.back()->bytes;
      }
      digests.runWhileFull();
      // Each module is reported once its digests are done; the first one's wait for the lanes to
      // empty only when too much waits behind it.
      while (!held.empty()) {
        const ParsedModule* const module = held.front().get();
        if (module && !digests.isDone(module->group)) {
          if (heldBytes - module->bytes <= kHeldBytes)
            break;
          digests.runUntilDone(module->group);
        }
        reportFirst();
      }
    }
    digests.run();
    while (!held.empty())
      reportFirst();
  } catch (const std::bad_alloc&) {
    // The digests of the modules held are not all there, and those of the files after them were
    // never asked for.
    for (; next < end; ++next)
      all = reportOutOfMemory(next, err) && all;
  }
  return all;
}

std::unique_ptr<ModuleRun::ParsedModule> ModuleRun::start(size_t index, DigestBatch& digests) {
  std::unique_ptr<ParsedModule> module;
  try {
    module = std::make_unique<ParsedModule>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  module->index = index;
  const std::string& file = options_.files[index];
  ModuleAnalyzer& analyzer = module->analyzer;
  try {
    std::ostringstream setUpMessages;
    module->ready = setUp(analyzer, setUpMessages);
    module->setUpMessages = setUpMessages.str();
    // Set after the globals files, so that the pass runs for the module's own model only, and its
    // digests wait for the batch's.
    analyzer.setFindFacts(options_.json);
    analyzer.setDigestBatch(&digests);
    const int32_t modelsBefore = analyzer.modelsCreated();
    std::string bytes;
    module->parsed = parseModule(analyzer, file, bytes);
    module->bytes = static_cast<int64_t>(bytes.size());
    // A model left over from a globals file does not describe this one.
    module->model = analyzer.modelsCreated() != modelsBefore ? analyzer.model() : nullptr;
    if (!module->parsed && options_.encoding == Encoding::kUtf8)
      module->encodingHint = encodingHint(file, bytes);
  } catch (const std::bad_alloc&) {
    // The analyzer keeps its own running out of memory as its error; this is the set-up's or the
    // hint's.
    module->outOfMemory = true;
  }
  return module;
}

bool ModuleRun::finish(ParsedModule& module, std::ostream& out, std::ostream& err) {
  const std::string& file = options_.files[module.index];
  try {
    ModuleAnalyzer& analyzer = module.analyzer;
    const ModuleModel* model = module.model;
    err << module.setUpMessages;
    if (options_.json)
      writeJsonReport(out, file, module.parsed, analyzer, model, model ? analyzer.facts() : nullptr,
                      describedNamesOf(file));
    else
      writeTextReport(out, file, module.parsed, analyzer, model);
    parsed_ += module.parsed ? 1 : 0;
    warnings_ += model ? model->warnings.size() : 0;
    if (progress_) {
      // Counted as the total was, by the size the file tells.
      const int64_t size = platform::pathKind(platform::pathFromBytes(file)).fileSize;
      progress_->fileDone(size > 0 ? static_cast<uint64_t>(size) : 0);
    }
    // Without JSON the results are for people, so the diagnostics go to them too.
    if (options_.diagnostics || !options_.json) {
      err << diagnosticLines(file, module.parsed, analyzer, model,
                             warningLines_ == WarningLines::kAll);
      if (model && warningLines_ == WarningLines::kGrouped)
        groups_.add(module.index, file, *model);
    }
    err << module.encodingHint;
    const bool logged = options_.debugLog.empty() || analyzer.closeDebugLog() ||
                        report(options_.debugLog, analyzer, err);
    return module.ready && module.parsed && logged && out.good();
  } catch (const std::bad_alloc&) {
    // The report's running out of memory.
    return reportOutOfMemory(module.index, err);
  }
}

bool ModuleRun::reportOutOfMemory(size_t index, std::ostream& err) {
  // The size asked for is unknown here.
  platform::ErrorText error;
  platform::failAllocation(error, 0);
  return report(options_.files[index], error.text(), err);
}

std::string ModuleRun::summary() const {
  const size_t files = options_.files.size();
  return std::to_string(files) + " files: " + std::to_string(parsed_) + " parsed, " +
         std::to_string(files - parsed_) + " failed, " + std::to_string(warnings_) + " warnings\n";
}

}  // namespace brenn::cli
