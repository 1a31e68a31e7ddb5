// The limit of ParseFile, with the analyzer's MD5 or the crypto library's.
#include "bench/digest_limit.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>

#include "analyzer/digest.h"
#include "analyzer/lexer.h"
#include "analyzer/module_analyzer.h"
#include "analyzer/module_facts.h"
#include "analyzer/module_text.h"
#include "bench/module_file.h"

namespace bench {
namespace {

using Stretch = std::pair<size_t, size_t>;

// Both arguments are lexem indexes and the last is inclusive, so the stretch also covers whatever
// lies between the lexems. If the first begins at unit 10 and the last ends at 25, the result is
// (10, 15).
Stretch stretchOf(const brenn::Lexer& lexer, int32_t first, int32_t last) {
  const size_t begin = lexer.lexemAt(first)->begin;
  return {begin, lexer.lexemAt(last)->end - begin};
}

struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// One digest through the library, as bytes: the text of the UTF-16 units as they lie in memory,
// which on the little-endian machines the benchmarks run on are the bytes ParseFile digests.
void fastDigest(EVP_MD_CTX* context, platform::TextView text, platform::TextView tail = {}) {
  unsigned char value[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // Initialising again discards the state of the previous digest, which is what lets one context
  // serve every call.
  EVP_DigestInit_ex(context, EVP_md5(), nullptr);
  // Lengths are given in bytes, two for each UTF-16 unit. Head and tail go in one after the other,
  // so they digest as one joined text without being copied together; an empty tail adds nothing.
  EVP_DigestUpdate(context, text.data(), 2 * text.size());
  EVP_DigestUpdate(context, tail.data(), 2 * tail.size());
  EVP_DigestFinal_ex(context, value, &size);
  benchmark::DoNotOptimize(value[0]);
}

// Made at the first call and reused, so that allocating a context is not timed with every digest.
// It holds the running digest, so two digests must not be in progress on it at once.
EVP_MD_CTX* libraryContext() {
  static const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
  return context.get();
}

}  // namespace

DigestStretches digestStretches(const platform::Text& path) {
  DigestStretches stretches;
  brenn::ModuleText text;
  brenn::Lexer lexer;
  brenn::ModuleAnalyzer analyzer;
  // The model gives its places as lexem indexes, which are looked up in this separate lexer, so
  // both must read the same file. On failure the stretches come back empty.
  if (!bench::loadModuleText(path, text) || !lexer.lex(text) ||
      !analyzer.parseFile(path, brenn::kAllContexts, true))
    return stretches;
  if (lexer.count() > 0)
    stretches.module = stretchOf(lexer, 0, lexer.count() - 1);
  const brenn::ModuleModel& model = *analyzer.model();
  for (const brenn::FunctionInfo& function : model.functions)
    stretches.definitions.push_back(stretchOf(lexer, function.lexemStart, function.lexemFinish));
  for (const brenn::BlockInfo* block : {&model.startBlock, &model.endBlock}) {
    if (block->exists)
      stretches.blocks.push_back(stretchOf(lexer, block->firstLexem, block->lastLexem));
  }
  // Held by pointer, the text keeps its address when the result is moved; it has to exist before
  // the stretches are taken from it.
  stretches.layoutFreeText = std::make_unique<const brenn::LayoutFreeText>(lexer);
  stretches.layoutFree = brenn::digestedStretches(*stretches.layoutFreeText, lexer, model);
  return stretches;
}

// The stretches must come from digestStretches on the same, unchanged file, since they are bare
// offsets into the text decoded here.
bool loadAndDigest(const platform::Text& path, const DigestStretches& stretches, Md5 md5) {
  brenn::ModuleText text;
  if (!bench::loadModuleText(path, text))
    return false;
  const platform::TextView all = text.text();
  auto view = [&](const Stretch& stretch) { return all.substr(stretch.first, stretch.second); };
  if (md5 == Md5::Project) {
    benchmark::DoNotOptimize(brenn::digest(view(stretches.module)));
    std::vector<platform::TextView> definitions;
    for (const Stretch& stretch : stretches.definitions)
      definitions.push_back(view(stretch));
    // The definitions are passed together in one call, unlike the module and the blocks, whereas
    // the library's branch below digests them one by one.
    benchmark::DoNotOptimize(brenn::digests(definitions));
    for (const Stretch& stretch : stretches.blocks)
      benchmark::DoNotOptimize(brenn::digest(view(stretch)));
    return true;
  }
  EVP_MD_CTX* const context = libraryContext();
  fastDigest(context, view(stretches.module));
  for (const Stretch& stretch : stretches.definitions)
    fastDigest(context, view(stretch));
  for (const Stretch& stretch : stretches.blocks)
    fastDigest(context, view(stretch));
  return true;
}

void digestLayoutFree(const DigestStretches& stretches, Md5 md5) {
  if (md5 == Md5::Project) {
    benchmark::DoNotOptimize(brenn::digests(stretches.layoutFree));
    return;
  }
  for (const brenn::JoinedStretch& stretch : stretches.layoutFree)
    fastDigest(libraryContext(), stretch.head, stretch.tail);
}

bool loadAndDigestTwice(const platform::Text& path) {
  brenn::ModuleText text;
  if (!bench::loadModuleText(path, text))
    return false;
  for (int pass = 0; pass < 2; ++pass)
    fastDigest(libraryContext(), text.text());
  return true;
}

}  // namespace bench
