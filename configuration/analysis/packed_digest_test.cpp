// Tests of packed digests: the text form back unchanged, and equality as the texts had it.
#include "configuration/analysis/packed_digest.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace brenn::configuration {
namespace {

constexpr char16_t kDigest[] = u"501c12da-cb80-f27b-6e2f-f42ace63f2bb";

TEST(PackedDigest, TextsOfEachForm) {
  const struct {
    const char16_t* text;
    PackedDigest::Form form;
  } kCases[] = {
      {kDigest, PackedDigest::Form::Md5},
      {u"", PackedDigest::Form::Empty},
      // Anything but the lowercase 8-4-4-4-12 form is some other text.
      {u"501C12DA-CB80-F27B-6E2F-F42ACE63F2BB", PackedDigest::Form::OtherText},
      {u"501c12dacb80f27b6e2ff42ace63f2bb", PackedDigest::Form::OtherText},
      {u"501c12da-cb80-f27b-6e2f-f42ace63f2b-", PackedDigest::Form::OtherText},
      {u"501c12da_cb80_f27b_6e2f_f42ace63f2bb", PackedDigest::Form::OtherText},
      {u"501c12da-cb80-f27b-6e2f-f42ace63f2bg", PackedDigest::Form::OtherText},
      {u"abc", PackedDigest::Form::OtherText},
  };
  for (const auto& c : kCases) {
    const PackedDigest packed{platform::TextView(c.text)};
    SCOPED_TRACE(platform::utf16ToUtf8(c.text));
    EXPECT_EQ(packed.form(), c.form);
    EXPECT_EQ(packed.empty(), c.form == PackedDigest::Form::Empty);
    // Only a digest's text comes back; another text gives that of its own digest.
    if (c.form == PackedDigest::Form::OtherText)
      EXPECT_EQ(packed.text(), digest(platform::TextView(c.text)));
    else
      EXPECT_EQ(packed.text(), c.text);
  }
}

TEST(PackedDigest, EqualExactlyWhenTheTextsAre) {
  const PackedDigest md5{platform::TextView(kDigest)};
  // A text that is no digest stays unequal to the digest whose bytes its own digest has.
  const PackedDigest other{platform::TextView(u"abc")};
  const PackedDigest otherAsMd5{platform::TextView(digest(u"abc"))};
  EXPECT_EQ(md5, PackedDigest(platform::TextView(kDigest)));
  EXPECT_EQ(other, PackedDigest(platform::TextView(u"abc")));
  EXPECT_EQ(other.bytes(), otherAsMd5.bytes());
  EXPECT_NE(other, otherAsMd5);
  EXPECT_NE(other, PackedDigest(platform::TextView(u"abd")));
  EXPECT_NE(md5, PackedDigest());
  EXPECT_EQ(PackedDigest(), PackedDigest(platform::TextView(u"")));
  const std::unordered_set<PackedDigest, PackedDigestHash> set = {md5, other, otherAsMd5, {}};
  EXPECT_EQ(set.size(), 4u);
  EXPECT_EQ(set.count(PackedDigest(platform::TextView(kDigest))), 1u);
}

}  // namespace
}  // namespace brenn::configuration
