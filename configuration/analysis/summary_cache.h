// A workspace's index cache: the summaries its file held, those analysed since beside them, and
// the file written anew in one piece, so that a reader never sees half of it.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "configuration/analysis/summary_cache_format.h"

namespace brenn::configuration {

class SummaryCache {
 public:
  /// The cache kept in the file `path` (UTF-8); nothing is read before load.
  explicit SummaryCache(std::string path) : path_(std::move(path)) {}
  SummaryCache(const SummaryCache&) = delete;
  SummaryCache& operator=(const SummaryCache&) = delete;

  const std::string& path() const { return path_; }

  /// Reads the file for summaries made under `stamp` (analysisStamp). A missing file gives an
  /// empty cache; one that is damaged, cut short, foreign or made under another stamp gives an
  /// empty cache too, false and the reason: it is never trusted, and the next save replaces it.
  bool load(std::string_view stamp, std::string& reason);
  /// The summary of the module whose bytes have the digest `key`, as the file read holds it, its
  /// file, identity and described names left empty; false when it holds none or a damaged one.
  /// Safe on any thread, also beside keep.
  bool find(const DigestText& key, ModuleSummary& summary) const;
  /// Keeps the summary of the bytes of `key` for the next save; safe on any thread.
  void keep(const DigestText& key, const ModuleSummary& summary);
  /// Writes the file anew with the records of `keys` (each found or kept), unless it holds just
  /// those already; the file then is what the cache holds. False with the reason when it cannot
  /// be written, the file left as it was.
  bool save(const std::vector<DigestText>& keys, std::string& error);

 private:
  const std::string path_;
  std::string stamp_;
  /// The bytes of the file last read or written; the records of `stored_` point into them.
  std::string fileBytes_;
  std::unordered_map<DigestText, CacheRecord> stored_;
  mutable std::mutex keptMutex_;
  /// The encoded summaries kept since, by key.
  std::unordered_map<DigestText, std::string> kept_;
};

}  // namespace brenn::configuration
