// A digest kept as its 16 bytes instead of its 36-unit text, as every summary of a workspace
// holds about four of them a definition.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "analyzer/digest.h"
#include "analyzer/module_facts.h"
#include "platform/text.h"

namespace brenn::configuration {

class PackedDigest {
 public:
  /// What the 16 bytes are; the values are those of the index cache's records.
  enum class Form : uint8_t {
    /// Nothing was computed (no facts, saved lines older than the digest); the bytes are zero.
    Empty,
    /// A digest in its 8-4-4-4-12 lowercase form.
    Md5,
    /// The digest of a text that is no digest (a saved line written by hand), so that it stays
    /// equal to the same text only.
    OtherText,
  };

  PackedDigest() = default;
  /// The digest whose text form is `text`.
  explicit PackedDigest(platform::TextView text);
  PackedDigest(Form form, const std::array<uint8_t, 16>& bytes) : bytes_(bytes), form_(form) {}

  bool empty() const { return form_ == Form::Empty; }
  Form form() const { return form_; }
  const std::array<uint8_t, 16>& bytes() const { return bytes_; }
  /// The 8-4-4-4-12 form; empty for an empty digest, and that of the text's digest for OtherText.
  DigestText text() const;

  bool operator==(const PackedDigest& other) const {
    return form_ == other.form_ && bytes_ == other.bytes_;
  }
  bool operator!=(const PackedDigest& other) const { return !(*this == other); }

 private:
  std::array<uint8_t, 16> bytes_{};
  Form form_ = Form::Empty;
};

/// Digests are already evenly spread: their first bytes are a hash.
struct PackedDigestHash {
  size_t operator()(const PackedDigest& digest) const;
};

/// The two digests of a part that tell its code from its comments (SplitDigests), packed.
struct PackedSplit {
  PackedDigest code;
  PackedDigest comments;

  PackedSplit() = default;
  explicit PackedSplit(const SplitDigests& split) : code(split.code), comments(split.comments) {}
  PackedSplit(PackedDigest code, PackedDigest comments) : code(code), comments(comments) {}
};

}  // namespace brenn::configuration
