// The index cache store: the file read whole, its records found by key and its files by path, and
// the new file written beside it, flushed to the disk and moved over it (platform::ReplacingFile),
// so that two servers on one workspace each leave a whole file and the last one stands.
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

// The coarsest tick of the file systems a workspace may lie on (FAT's two seconds), and a second
// more for a file server whose clock is not quite this machine's.
constexpr int64_t kSettlingNanoseconds = 3'000'000'000;

DigestBytes keyBytes(const DigestText& key) {
  DigestBytes bytes{};
  digestBytes(key, bytes);
  return bytes;
}

}  // namespace

// Only the contents' time counts: setting that time back (an archive unpacked, a copy that keeps
// times) changes the attributes' time to the moment it is done, which the stamp then holds too.
bool settledStamp(const platform::FileStamp& stamp, int64_t lookedAt) {
  return stamp.modified < lookedAt - kSettlingNanoseconds;
}

int64_t nanosecondsNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool SummaryCache::indexFile(std::string& reason) {
  CacheContents contents;
  stored_.clear();
  files_.clear();
  if (!readCacheFile(fileBytes_, stamp_, contents, reason))
    return false;
  stored_.reserve(contents.records.size());
  for (const CacheRecord& record : contents.records)
    stored_.emplace(record.key, record);
  files_.reserve(contents.files.size());
  for (const FileRecord& file : contents.files)
    files_.emplace(file.path, file);
  return true;
}

bool SummaryCache::readFile(std::string& reason) {
  fileBytes_.clear();
  const platform::Text path = platform::pathFromBytes(path_);
  std::error_code missing;
  fileThere_ = std::filesystem::exists(platform::fileSystemPath(path), missing);
  if (!fileThere_)
    return true;
  platform::ErrorText error;
  if (platform::readFileContents(path, fileBytes_, error, platform::kAnyLength))
    return true;
  reason = platform::utf16ToUtf8(error.text());
  fileBytes_.clear();
  return false;
}

void SummaryCache::startReading() {
  reading_ = std::async(std::launch::async, [this] { return readFile(readingFailure_); });
}

bool SummaryCache::load(std::string_view stamp, std::string& reason) {
  stamp_ = std::string(stamp);
  stored_.clear();
  files_.clear();
  const bool read = reading_.valid() ? reading_.get() : readFile(readingFailure_);
  if (!read) {
    reason = readingFailure_;
    return false;
  }
  if (!fileThere_ || indexFile(reason))
    return true;
  fileBytes_.clear();
  return false;
}

bool SummaryCache::knownDigest(const std::string& path, const platform::FileStamp& stamp,
                               DigestText& key) const {
  const auto found = files_.find(path);
  if (found == files_.end() || !(found->second.stamp == stamp))
    return false;
  key = digestText(found->second.key.data());
  return true;
}

bool SummaryCache::find(const DigestText& key, ModuleSummary& summary,
                        std::string_view& textFacts) const {
  const auto found = stored_.find(keyBytes(key));
  if (found == stored_.end() || !decodeRecord(found->second, summary))
    return false;
  textFacts = found->second.textFacts;
  return true;
}

void SummaryCache::keep(const DigestText& key, const ModuleSummary& summary,
                        std::string textFacts) {
  Kept kept{encodeSummary(summary), std::move(textFacts)};
  const std::lock_guard<std::mutex> lock(keptMutex_);
  kept_[keyBytes(key)] = std::move(kept);
}

bool SummaryCache::holdsJust(const std::vector<DigestBytes>& keys,
                             const std::vector<SeenFile>& files) const {
  if (keys.size() != stored_.size() || files.size() != files_.size())
    return false;
  for (const SeenFile& file : files) {
    const auto found = files_.find(file.path);
    if (found == files_.end() || !(found->second.stamp == file.stamp) ||
        found->second.key != keyBytes(file.key))
      return false;
  }
  return std::all_of(keys.begin(), keys.end(),
                     [this](const DigestBytes& key) { return stored_.count(key) > 0; });
}

bool SummaryCache::save(const std::vector<DigestText>& keys, const std::vector<SeenFile>& files,
                        std::string& error) {
  std::vector<DigestBytes> sorted;
  sorted.reserve(keys.size());
  for (const DigestText& key : keys) {
    DigestBytes bytes;
    if (digestBytes(key, bytes))
      sorted.push_back(bytes);
  }
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // The lock holds through the encoding: the records of kept summaries point into them.
  std::unique_lock<std::mutex> lock(keptMutex_);
  if (kept_.empty() && holdsJust(sorted, files))
    return true;
  std::vector<CacheRecord> records;
  records.reserve(sorted.size());
  for (const DigestBytes& key : sorted) {
    const auto kept = kept_.find(key);
    if (kept != kept_.end()) {
      records.push_back({key, kept->second.summary, kept->second.textFacts, 0});
      continue;
    }
    const auto stored = stored_.find(key);
    if (stored != stored_.end())
      records.push_back(stored->second);
  }
  std::vector<FileRecord> table;
  table.reserve(files.size());
  for (const SeenFile& file : files)
    table.push_back({file.path, file.stamp, keyBytes(file.key)});
  std::string bytes = cacheFileBytes(stamp_, records, table);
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
  return indexFile(reason);
}

}  // namespace brenn::configuration
