// The index cache store: the file read whole and handed back in stretches as the summaries ahead
// are decoded from it, its records found by key and its files by path, and
// the new file written beside it in pieces, flushed to the disk and moved over it
// (platform::ReplacingFile), so that two servers on one workspace each leave a whole file and the
// last one stands.
#include "configuration/analysis/summary_cache.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <thread>

#include "platform/file.h"
#include "platform/file_contents.h"
#include "platform/file_system_path.h"
#include "platform/parallel_for.h"
#include "platform/replacing_file.h"

namespace brenn::configuration {
namespace {

// Windows does not replace a file that another process holds open: a server reading the cache at
// that moment holds it for one read, so the save is tried a few times before it gives up.
constexpr int kSaveAttempts = 5;
constexpr std::chrono::milliseconds kSaveRetryPause{20};

// A thread reads at least this much of the file, so that a small one is read in one piece.
constexpr size_t kLeastStretch = 8 << 20;
// The records decoded ahead before their bytes go back to the system: few enough pages held at
// once, many stretches for the threads.
constexpr size_t kReleasedStretch = 2 << 20;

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
  if (!readCacheFile(bytes_, stamp_, contents, reason))
    return false;
  stored_.reserve(contents.records.size());
  for (const CacheRecord& record : contents.records)
    stored_.emplace(record.key, Stored{record, {}, false});
  files_.reserve(contents.files.size());
  for (const FileRecord& file : contents.files)
    files_.emplace(file.path, file);
  return true;
}

bool SummaryCache::readFile(unsigned threads, std::string& reason) {
  savedSinceRead_ = false;
  decodedAhead_ = false;
  bytes_ = {};
  readPages_.free();
  copiedRecords_.clear();
  const platform::Text path = platform::pathFromBytes(path_);
  std::error_code missing;
  fileThere_ = std::filesystem::exists(platform::fileSystemPath(path), missing);
  if (!fileThere_)
    return true;
  platform::FileForReading file;
  if (!file.open(path)) {
    reason = platform::utf16ToUtf8(platform::errorDescription(errno));
    return false;
  }
  const int64_t size = file.sizeHint();
  // What tells no size (a folder, a device) is read as any file is, for the reason it fails.
  if (size < 0) {
    platform::ErrorText error;
    if (!platform::readFileContents(path, fileBytes_, error, platform::kAnyLength)) {
      reason = platform::utf16ToUtf8(error.text());
      return false;
    }
    bytes_ = fileBytes_;
    return true;
  }
  if (static_cast<uint64_t>(size) > SIZE_MAX / 2) {
    reason = platform::utf16ToUtf8(platform::errorDescription(ENOMEM));
    return false;
  }
  // Room taken without zeroing it first: each thread faults in the pages of its own stretch.
  if (!readPages_.allocate(static_cast<size_t>(size))) {
    reason = platform::utf16ToUtf8(platform::errorDescription(ENOMEM));
    return false;
  }
  const size_t length = static_cast<size_t>(size);
  const size_t stretches = std::min<size_t>(threads, length / kLeastStretch + 1);
  std::atomic<int> failure{0};
  platform::forEachIndex(stretches, static_cast<unsigned>(stretches), [&](size_t stretch) {
    size_t at = length * stretch / stretches;
    const size_t end = length * (stretch + 1) / stretches;
    while (at < end) {
      const int64_t got = file.readAt(static_cast<int64_t>(at), readPages_.data() + at, end - at);
      if (got <= 0) {
        failure = got < 0 ? errno : EIO;
        return;
      }
      at += static_cast<size_t>(got);
    }
  });
  if (failure != 0) {
    reason = platform::utf16ToUtf8(platform::errorDescription(failure));
    readPages_.free();
    return false;
  }
  bytes_ = std::string_view(readPages_.data(), length);
  return true;
}

void SummaryCache::decodeAhead(unsigned jobs) {
  decoded_.resize(files_.size());
  size_t next = 0;
  for (const auto& [path, file] : files_) {
    decoded_[next].file = &file;
    const auto stored = stored_.find(file.key);
    if (stored != stored_.end())
      stored->second.decoded.push_back(next);
    decodedOfPath_.emplace(path, next++);
  }
  // The records in the file's order, cut into stretches of about kReleasedStretch bytes.
  std::vector<Stored*> inFileOrder;
  inFileOrder.reserve(stored_.size());
  for (auto& [key, stored] : stored_)
    inFileOrder.push_back(&stored);
  std::sort(inFileOrder.begin(), inFileOrder.end(), [](const Stored* one, const Stored* other) {
    return one->record.summary.data() < other->record.summary.data();
  });
  std::vector<size_t> stretchStarts;
  size_t stretchBytes = kReleasedStretch;
  for (size_t r = 0; r < inFileOrder.size(); ++r) {
    if (stretchBytes >= kReleasedStretch) {
      stretchStarts.push_back(r);
      stretchBytes = 0;
    }
    stretchBytes += inFileOrder[r]->record.summary.size() + inFileOrder[r]->record.textFacts.size();
  }
  stretchStarts.push_back(inFileOrder.size());
  copiedRecords_.assign(stretchStarts.size() - 1, {});
  const bool releasable = !bytes_.empty() && bytes_.data() == readPages_.data();
  platform::forEachIndex(copiedRecords_.size(), jobs, [&](size_t stretch) {
    const size_t first = stretchStarts[stretch];
    const size_t end = stretchStarts[stretch + 1];
    std::vector<Stored*> stillNeeded;
    for (size_t r = first; r < end; ++r) {
      Stored& stored = *inFileOrder[r];
      // A file whose stamp changed, or whose record is damaged, is left to the analysis.
      bool allReady = !stored.decoded.empty();
      for (const size_t index : stored.decoded) {
        Decoded& decoded = decoded_[index];
        decoded.lookedAt = nanosecondsNow();
        decoded.ready =
            platform::fileStamp(platform::pathFromBytes(std::string(decoded.file->path)),
                                decoded.stamp) &&
            decoded.stamp == decoded.file->stamp && decodeRecord(stored.record, decoded.summary);
        if (decoded.ready)
          decoded.textFacts = std::string(stored.record.textFacts);
        allReady = allReady && decoded.ready;
      }
      stored.gone = releasable && allReady;
      if (!allReady)
        stillNeeded.push_back(&stored);
    }
    if (!releasable)
      return;
    const char* const from = inFileOrder[first]->record.summary.data();
    const CacheRecord& last = inFileOrder[end - 1]->record;
    const char* const to = last.textFacts.data() + last.textFacts.size();
    // What the analysis may still ask of the stretch (find) moves out of it before it goes.
    std::string& copied = copiedRecords_[stretch];
    size_t copiedBytes = 0;
    for (const Stored* stored : stillNeeded)
      copiedBytes += stored->record.summary.size() + stored->record.textFacts.size();
    copied.reserve(copiedBytes);
    for (Stored* stored : stillNeeded) {
      CacheRecord& record = stored->record;
      const size_t at = copied.size();
      copied.append(record.summary).append(record.textFacts);
      record.summary = std::string_view(copied).substr(at, record.summary.size());
      record.textFacts =
          std::string_view(copied).substr(at + record.summary.size(), record.textFacts.size());
    }
    readPages_.release(static_cast<size_t>(from - bytes_.data()), static_cast<size_t>(to - from));
  });
  decodedAhead_ = true;
}

void SummaryCache::startReading(unsigned jobs) {
  reading_ = std::async(std::launch::async, [this, jobs] {
    if (!readFile(jobs, readingFailure_))
      return false;
    // The file's own stamp, which load then holds against the settings'.
    std::string_view madeUnder;
    std::string reason;
    if (fileThere_ && cacheFileStamp(bytes_, madeUnder)) {
      stamp_ = std::string(madeUnder);
      if (indexFile(reason))
        decodeAhead(jobs);
    }
    return true;
  });
}

bool SummaryCache::load(std::string_view stamp, std::string& reason) {
  const bool read = reading_.valid() ? reading_.get() : readFile(1, readingFailure_);
  if (!read) {
    reason = readingFailure_;
    return false;
  }
  // What was decoded ahead stands; the bytes of its records may be gone, so that the file is not
  // indexed again under its own stamp (under another, only its header is read, and refused).
  if (decodedAhead_ && stamp_ == stamp)
    return true;
  decodedAhead_ = false;
  decoded_.clear();
  decodedOfPath_.clear();
  stamp_ = std::string(stamp);
  stored_.clear();
  files_.clear();
  if (!fileThere_ || indexFile(reason))
    return true;
  bytes_ = {};
  readPages_.free();
  copiedRecords_.clear();
  return false;
}

bool SummaryCache::takeDecoded(const std::string& path, platform::FileStamp& stamp,
                               int64_t& lookedAt, DigestText& key, ModuleSummary& summary,
                               std::string_view& textFacts) {
  const auto found = decodedOfPath_.find(path);
  if (found == decodedOfPath_.end())
    return false;
  Decoded& decoded = decoded_[found->second];
  if (!decoded.ready)
    return false;
  decoded.ready = false;
  decoded.takenInto = &summary;
  stamp = decoded.stamp;
  lookedAt = decoded.lookedAt;
  key = digestText(decoded.file->key.data());
  summary = std::move(decoded.summary);
  textFacts = decoded.textFacts;
  return true;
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
  if (found == stored_.end() || found->second.gone || !decodeRecord(found->second.record, summary))
    return false;
  textFacts = found->second.record.textFacts;
  return true;
}

void SummaryCache::keep(const DigestText& key, const ModuleSummary& summary,
                        std::string textFacts) {
  Kept kept{&summary, std::move(textFacts)};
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
  // The lock holds through the writing: it encodes the kept summaries as it goes.
  const std::lock_guard<std::mutex> lock(keptMutex_);
  // What the last save wrote is no longer held: nothing kept since, nothing to add to it.
  if (kept_.empty() && (savedSinceRead_ || holdsJust(sorted, files)))
    return true;
  // Each record's summary: kept or taken to encode, or its bytes as they were read. Those the
  // cache holds none of are left out.
  struct Source {
    DigestBytes key;
    const ModuleSummary* summary;
    std::string_view encoded;
    std::string_view textFacts;
  };
  std::vector<Source> sources;
  sources.reserve(sorted.size());
  for (const DigestBytes& key : sorted) {
    const auto kept = kept_.find(key);
    if (kept != kept_.end()) {
      sources.push_back({key, kept->second.summary, {}, kept->second.textFacts});
      continue;
    }
    const auto found = stored_.find(key);
    if (found == stored_.end())
      continue;
    const Stored& stored = found->second;
    if (!stored.gone) {
      sources.push_back({key, nullptr, stored.record.summary, stored.record.textFacts});
      continue;
    }
    for (const size_t index : stored.decoded) {
      if (decoded_[index].takenInto) {
        sources.push_back({key, decoded_[index].takenInto, {}, decoded_[index].textFacts});
        break;
      }
    }
  }
  std::vector<FileRecord> table;
  table.reserve(files.size());
  for (const SeenFile& file : files)
    table.push_back({file.path, file.stamp, keyBytes(file.key)});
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
    if (!written)
      continue;
    CacheFileWriter writer(stamp_, static_cast<uint32_t>(sources.size()), table,
                           [&file](std::string_view piece) { file.write(piece); });
    std::string encoded;
    for (const Source& source : sources) {
      if (source.summary)
        encoded = encodeSummary(*source.summary);
      writer.add(source.key, source.summary ? std::string_view(encoded) : source.encoded,
                 source.textFacts);
    }
    writer.finish();
    written = file.commit();
  }
  if (!written) {
    error = std::strerror(errno);
    return false;
  }
  kept_.clear();
  decoded_.clear();
  decodedOfPath_.clear();
  stored_.clear();
  files_.clear();
  bytes_ = {};
  readPages_.free();
  copiedRecords_.clear();
  fileBytes_.clear();
  fileBytes_.shrink_to_fit();
  savedSinceRead_ = true;
  return true;
}

}  // namespace brenn::configuration
