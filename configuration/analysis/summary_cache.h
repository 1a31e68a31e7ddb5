// A workspace's index cache: the summaries its file held, those analysed since beside them, the
// stamps of the module files it saw, and the file written anew whole, so that a reader never
// sees half of it.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "configuration/analysis/summary_cache_format.h"
#include "platform/file.h"
#include "platform/page_buffer.h"

namespace brenn::configuration {

/// A module file the index read: its path as the sources give it, its stamp taken before it was
/// read and the digest of the bytes read.
struct SeenFile {
  std::string path;
  platform::FileStamp stamp;
  DigestText key;
};

/// True when a file whose stamp was taken at `lookedAt` (nanoseconds since 1970 on the system's
/// clock) may stand for its bytes later: its contents last changed more than one tick of the
/// coarsest clock a file system keeps before the look. A change in the same tick as the look
/// might leave the same time and size behind, so such a file is read and digested again.
bool settledStamp(const platform::FileStamp& stamp, int64_t lookedAt);

/// The system's clock now, in nanoseconds since 1970, as settledStamp takes it.
int64_t nanosecondsNow();

class SummaryCache {
 public:
  /// The cache kept in the file `path` (UTF-8); nothing is read before load.
  explicit SummaryCache(std::string path) : path_(std::move(path)) {}
  SummaryCache(const SummaryCache&) = delete;
  SummaryCache& operator=(const SummaryCache&) = delete;

  const std::string& path() const { return path_; }

  /// Starts reading the file on a thread of its own and then, on up to `jobs` threads, decoding
  /// the summaries of the module files whose stamps are still those it saw, so that both go on
  /// beside what comes before load (the walk of the workspace's folders, which the stamp needs).
  /// What load finds made under another stamp is dropped.
  void startReading(unsigned jobs);
  /// Reads the file (or takes what startReading read) for summaries made under `stamp`
  /// (analysisStamp). A missing file gives an empty cache; one that is damaged, cut short,
  /// foreign or made under another stamp gives an empty cache too, false and the reason: it is
  /// never trusted, and the next save replaces it.
  bool load(std::string_view stamp, std::string& reason);
  /// What startReading decoded ahead for the module file `path`, moved out: the stamp the file
  /// had and when it was taken, the digest of its bytes, their summary and their text facts;
  /// false when nothing was. Each file's is taken once; safe on any thread for different paths.
  /// A save may encode the summary where it was moved: as keep's, it must stay until then.
  bool takeDecoded(const std::string& path, platform::FileStamp& stamp, int64_t& lookedAt,
                   DigestText& key, ModuleSummary& summary, std::string_view& textFacts);
  /// The digest of the bytes of the module file `path`, when the file read last saw it with the
  /// stamp `stamp` and trusted that stamp; the file then need not be read. Safe on any thread.
  bool knownDigest(const std::string& path, const platform::FileStamp& stamp,
                   DigestText& key) const;
  /// The summary of the module whose bytes have the digest `key`, as the file read holds it, its
  /// file, identity and described names left empty, and the text facts kept beside it; false
  /// when it holds none, a damaged one or one whose bytes went once decoded ahead. Safe on any
  /// thread, also beside keep.
  bool find(const DigestText& key, ModuleSummary& summary, std::string_view& textFacts) const;
  /// Keeps the summary of the bytes of `key` and their text facts for the next save, which
  /// encodes the summary then: it must stay until that save. Safe on any thread.
  void keep(const DigestText& key, const ModuleSummary& summary, std::string textFacts);
  /// Writes the file anew, in pieces, with the records of `keys` (each found or kept) and the
  /// stamps of `files`, unless it holds just those already; what was read and kept then goes,
  /// and the next load reads the file written. False with the reason when it cannot be written,
  /// the file left as it was.
  bool save(const std::vector<DigestText>& keys, const std::vector<SeenFile>& files,
            std::string& error);

 private:
  /// Reads the file into `readPages_` on up to `threads` threads; false with the reason when it
  /// is there but unreadable.
  bool readFile(unsigned threads, std::string& reason);
  /// The records and file table of `bytes_` by key and path; false when it is not a cache.
  bool indexFile(std::string& reason);
  bool holdsJust(const std::vector<DigestBytes>& keys, const std::vector<SeenFile>& files) const;

  /// Decodes ahead the summary of every file of the table whose stamp is still the one seen, in
  /// stretches of the file, each handed back to the system once decoded: the bytes of a record
  /// some file may still need are copied out of it first.
  void decodeAhead(unsigned jobs);

  struct Kept {
    const ModuleSummary* summary = nullptr;
    std::string textFacts;
  };

  /// A module file's summary decoded ahead, and what it was decoded from.
  struct Decoded {
    const FileRecord* file = nullptr;
    platform::FileStamp stamp;
    int64_t lookedAt = 0;
    /// False when the file's stamp changed or its record is damaged, and once it is taken.
    bool ready = false;
    ModuleSummary summary;
    std::string textFacts;
    /// Where takeDecoded moved the summary, which a save encodes once the record's bytes went.
    const ModuleSummary* takenInto = nullptr;
  };

  /// A record of the file read, and the files of the table that have its key.
  struct Stored {
    CacheRecord record;
    std::vector<size_t> decoded;
    /// Whether its bytes went, each of those files' summaries decoded ahead.
    bool gone = false;
  };

  const std::string path_;
  std::string stamp_;
  /// Whether the file read was there, and why it could not be read.
  bool fileThere_ = false;
  std::string readingFailure_;
  /// The bytes of the file last read, which the records and files point into.
  std::string_view bytes_;
  platform::PageBuffer readPages_;
  std::string fileBytes_;
  /// Whether a save wrote the file since it was last read, letting go of what it held.
  bool savedSinceRead_ = false;
  /// Whether decodeAhead decoded the file last read, under its own stamp.
  bool decodedAhead_ = false;
  std::unordered_map<DigestBytes, Stored, DigestBytesHash> stored_;
  /// The records decodeAhead copied out of the stretches it handed back, each stretch's in one.
  std::vector<std::string> copiedRecords_;
  std::unordered_map<std::string_view, FileRecord> files_;
  /// What decodeAhead made, by path; valid only while `stamp_` is the file's own.
  std::vector<Decoded> decoded_;
  std::unordered_map<std::string_view, size_t> decodedOfPath_;
  mutable std::mutex keptMutex_;
  /// The summaries kept since, by key.
  std::unordered_map<DigestBytes, Kept, DigestBytesHash> kept_;
  /// The reading startReading began, which fills the members above: last, so that it ends
  /// before they go.
  std::future<bool> reading_;
};

}  // namespace brenn::configuration
