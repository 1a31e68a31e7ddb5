// The bytes of the index cache: module summaries in a compact binary form, and the file that holds
// them behind a header naming the analyzer and the settings that made them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "configuration/analysis/cache_payload.h"
#include "configuration/analysis/module_analysis.h"
#include "configuration/analysis/module_summary.h"
#include "platform/file.h"

namespace brenn::configuration {

/// One module's summary in a cache file, found by the digest of the module's bytes.
struct CacheRecord {
  DigestBytes key{};
  /// The encoded summary (encodeSummary) and what the answer took from the text beside it
  /// (AnalysisSettings::textFacts); they point into the file's bytes or the caller's.
  std::string_view summary;
  std::string_view textFacts;
  /// The CRC-32 of the summary and the text facts, as the file holds it.
  uint32_t checksum = 0;
};

/// A module file as the cache last saw it: its stamp then, and the key of its bytes.
struct FileRecord {
  /// The path as the sources give it; it points into the file's bytes or the caller's.
  std::string_view path;
  platform::FileStamp stamp;
  DigestBytes key{};
};

struct CacheContents {
  std::vector<CacheRecord> records;
  std::vector<FileRecord> files;
};

/// What the summaries of the same bytes depend on besides them: the analyzer's version, the cache
/// format's and the settings that change a summary (the dialect, the contexts, the registered
/// names, the globals files' paths and bytes, the form of the text facts). Empty where a summary
/// cannot be told by its bytes (a conversion of the bytes, a globals file that cannot be read) or
/// would need its text, which the cache does not hold.
std::string analysisStamp(const AnalysisSettings& settings);

/// The summary without what does not come from the module's bytes (its file, identity, described
/// names and text), which the reader sets from the module it stands for.
std::string encodeSummary(const ModuleSummary& summary);

/// The summary `payload` encodes; false, `summary` unspecified, when the bytes are not one that
/// encodeSummary made: a length beyond the end, a count no payload of that length holds, an
/// index out of its range, or bytes left over.
bool decodeSummary(std::string_view payload, ModuleSummary& summary);

/// The checksum of the file's parts, CRC-32 as zlib computes it.
uint32_t payloadChecksum(std::string_view payload);

/// A cache file made under a stamp, handed out in pieces of a few MB as its records are added,
/// so that neither the file nor its encoded summaries need be held whole.
class CacheFileWriter {
 public:
  using Sink = std::function<void(std::string_view)>;
  /// Starts the file of `files` and of the `recordCount` records add then takes; `sink` gets its
  /// bytes in order.
  CacheFileWriter(std::string_view stamp, uint32_t recordCount,
                  const std::vector<FileRecord>& files, Sink sink);
  /// The next record (its checksum computed here).
  void add(const DigestBytes& key, std::string_view summary, std::string_view textFacts);
  /// Hands the sink what is left; the file is whole once the count of records was added.
  void finish();

 private:
  Sink sink_;
  PayloadWriter out_;
};

/// The cache file of `records` (their checksums computed here) and `files` made under `stamp`.
std::string cacheFileBytes(std::string_view stamp, const std::vector<CacheRecord>& records,
                           const std::vector<FileRecord>& files);

/// The records and the file table of the cache file `bytes`, pointing into it; the table is
/// checked whole, a record when it is decoded (decodeRecord). False with the reason when the file
/// is not a cache of this format made under `stamp`, its header or table is damaged, or it is cut
/// short or longer than its records.
bool readCacheFile(std::string_view bytes, std::string_view stamp, CacheContents& contents,
                   std::string& reason);

/// The stamp the header of the cache file `bytes` names; false when the bytes begin with no
/// header of this format (readCacheFile then tells why).
bool cacheFileStamp(std::string_view bytes, std::string_view& stamp);

/// decodeSummary of a record whose summary and text facts still have their checksum.
bool decodeRecord(const CacheRecord& record, ModuleSummary& summary);

}  // namespace brenn::configuration
