// The index cache store: the file read whole, its records found by key, and the new file written
// beside it and moved over it (platform::ReplacingFile), so that two servers on one workspace
// each leave a whole file and the last one stands.
#include "configuration/analysis/summary_cache.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/file_contents.h"
#include "platform/file_system_path.h"
#include "platform/replacing_file.h"

namespace brenn::configuration {
namespace {

// Windows does not replace a file that another process holds open: a server reading the cache at
// that moment holds it for one read, so the save is tried a few times before it gives up.
constexpr int kSaveAttempts = 5;
constexpr std::chrono::milliseconds kSaveRetryPause{20};

// The records of `bytes`, a file read back, by key; false when it is not one of `stamp`.
bool indexFile(std::string_view bytes, std::string_view stamp,
               std::unordered_map<DigestText, CacheRecord>& stored, std::string& reason) {
  std::vector<CacheRecord> records;
  stored.clear();
  if (!readCacheFile(bytes, stamp, records, reason))
    return false;
  for (CacheRecord& record : records)
    stored.emplace(record.key, record);
  return true;
}

}  // namespace

bool SummaryCache::load(std::string_view stamp, std::string& reason) {
  stamp_ = std::string(stamp);
  stored_.clear();
  fileBytes_.clear();
  const platform::Text path = platform::pathFromBytes(path_);
  std::error_code missing;
  if (!std::filesystem::exists(platform::fileSystemPath(path), missing))
    return true;
  platform::ErrorText error;
  if (!platform::readFileContents(path, fileBytes_, error, platform::kAnyLength)) {
    reason = platform::utf16ToUtf8(error.text());
    fileBytes_.clear();
    return false;
  }
  if (indexFile(fileBytes_, stamp_, stored_, reason))
    return true;
  fileBytes_.clear();
  return false;
}

bool SummaryCache::find(const DigestText& key, ModuleSummary& summary) const {
  const auto found = stored_.find(key);
  return found != stored_.end() && decodeRecord(found->second, summary);
}

void SummaryCache::keep(const DigestText& key, const ModuleSummary& summary) {
  std::string encoded = encodeSummary(summary);
  const std::lock_guard<std::mutex> lock(keptMutex_);
  kept_[key] = std::move(encoded);
}

bool SummaryCache::save(const std::vector<DigestText>& keys, std::string& error) {
  std::vector<DigestText> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // The lock holds through the encoding: the records of kept summaries point into them.
  std::unique_lock<std::mutex> lock(keptMutex_);
  std::vector<CacheRecord> records;
  bool changed = false;
  for (const DigestText& key : sorted) {
    const auto kept = kept_.find(key);
    if (kept != kept_.end()) {
      records.push_back({key, kept->second, 0});
      changed = true;
      continue;
    }
    const auto stored = stored_.find(key);
    if (stored != stored_.end())
      records.push_back(stored->second);
  }
  if (!changed && records.size() == stored_.size())
    return true;
  std::string bytes = cacheFileBytes(stamp_, records);
  lock.unlock();
  const platform::Text path = platform::pathFromBytes(path_);
  const size_t folderLength = platform::folderPrefixLength(path);
  std::error_code ignored;
  if (folderLength > 0)
    std::filesystem::create_directories(
        platform::fileSystemPath(platform::TextView(path).substr(0, folderLength)), ignored);
  bool written = false;
  for (int attempt = 0; attempt < kSaveAttempts && !written; ++attempt) {
    if (attempt > 0)
      std::this_thread::sleep_for(kSaveRetryPause);
    platform::ReplacingFile file;
    written = file.open(path, platform::Flush::ToDisk);
    if (written) {
      file.write(bytes);
      written = file.commit();
    }
  }
  if (!written) {
    error = std::strerror(errno);
    return false;
  }
  lock.lock();
  kept_.clear();
  fileBytes_ = std::move(bytes);
  std::string reason;
  return indexFile(fileBytes_, stamp_, stored_, reason);
}

}  // namespace brenn::configuration
