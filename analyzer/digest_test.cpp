// Tests of the MD5 text form against known digests of UTF-16 little-endian text.
#include "analyzer/digest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analyzer/md5_kernel_param.h"

namespace brenn {
namespace {

TEST(Digest, KnownValues) {
  struct Case {
    platform::Text text;
    DigestText expected;
  };
  const Case cases[] = {
      {u"", u"d41d8cd9-8f00-b204-e980-0998ecf8427e"},
      {u"abc", u"ce1473cf-80c6-b3fd-a8e3-dfc006adc315"},
      // The two bytes 61 00.
      {u"a", u"4144e195-f46d-e78a-3623-da7364d04f11"},
      // Lengths around the 56-byte padding limit and the 64-byte block (two bytes a unit).
      {platform::Text(27, u'я'), u"66c76ad2-9eb6-2e62-b5cc-0bd94c9a7388"},
      {platform::Text(28, u'я'), u"8b0874ff-9833-c587-008c-3dba367c1379"},
      {platform::Text(29, u'я'), u"3887803c-9f74-bf51-00f5-ea837b652737"},
      {platform::Text(32, u'я'), u"f820c93c-4875-e6a7-4bfd-aa821e3d2733"},
      {platform::Text(33, u'я'), u"2d2a7a67-2a0a-9471-1afa-56b03c32302e"},
      {platform::Text(64, u'я'), u"2bbb57c9-307b-1fb9-5ac9-4bc61b053623"},
      {platform::Text(65, u'я'), u"e22af7aa-aa31-0e5c-4eb8-111e3d78a424"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(digest(c.text), c.expected) << platform::utf16ToUtf8(c.text);
}

// The bytes (7i + 3) mod 256 of each length, around the 56-byte padding limit and the block.
TEST(Digest, BytesKnownValues) {
  const struct {
    size_t length;
    DigestText expected;
  } cases[] = {
      {0, u"d41d8cd9-8f00-b204-e980-0998ecf8427e"},
      {3, u"c9aee481-0523-ef86-5812-1b8d492c6b41"},
      {55, u"52c0e574-e119-8de5-fe3f-8f11440dcb1b"},
      {56, u"46c9907f-c908-ee68-b1e7-b8e71286a518"},
      {63, u"a62f6d59-e837-8676-93f0-42f5b8f5a236"},
      {64, u"7160b8fb-5e9e-4023-d549-c3971fbaeead"},
      {65, u"70bd662e-7aef-bda8-5a0f-7244167b7897"},
      {119, u"e84905d4-214f-4d1c-a56c-2cdcc152b143"},
      {120, u"e3eb5a6c-8669-ea01-a8c1-85b8abc8a5dc"},
      {128, u"10b2da1a-82f1-6d99-a81a-7203fe9f02cb"},
  };
  for (const auto& c : cases) {
    std::string bytes;
    for (size_t i = 0; i < c.length; ++i)
      bytes.push_back(static_cast<char>((7 * i + 3) % 256));
    EXPECT_EQ(bytesDigest(bytes), c.expected) << "length " << c.length;
  }
}

// The tests of many stretches at once run on each kernel; `digest` of one stretch, the scalar
// code checked against the known values above, is their reference.
class DigestLanes : public EachMd5Kernel {};

// A text of units that differ from their neighbours, so that a stretch read from the wrong place
// or in the wrong order shows.
platform::Text variedText(size_t length) {
  platform::Text text;
  for (size_t i = 0; i < length; ++i)
    text.push_back(static_cast<char16_t>(i % 3 ? u'а' + i % 32 : 0x1234 + 7 * i));
  return text;
}

// The stretches go through the kernel's lanes, each lane taking the next one when its own is
// done: lengths around the block and padding limits, long and empty stretches next to short
// ones, and lists too short to fill the lanes.
TEST_P(DigestLanes, ManyStretchesAtOnceMatchOneByOne) {
  const platform::Text text = variedText(20000);
  const platform::TextView all(text);
  std::vector<platform::TextView> stretches;
  for (size_t length : {0, 1, 27, 28, 29, 31, 32, 33, 63, 64, 65, 100, 1000, 19999, 3, 0, 5000})
    stretches.push_back(all.substr(length % 7, length));
  for (size_t count = 0; count <= stretches.size(); ++count) {
    const std::vector<platform::TextView> some(stretches.begin(), stretches.begin() + count);
    const std::vector<DigestText> together = digests(some, GetParam());
    ASSERT_EQ(together.size(), count);
    for (size_t i = 0; i < count; ++i)
      EXPECT_EQ(together[i], digest(some[i])) << "stretch " << i << " of " << count;
  }
}

// A stretch of two pieces digests as their copy into one text: joins inside a block, on a block
// boundary and in the padding, and empty pieces on either side.
TEST_P(DigestLanes, JoinedStretchesMatchTheirJoinedCopy) {
  platform::Text text;
  for (int i = 0; i < 300; ++i)
    text.push_back(static_cast<char16_t>(0x0410 + 13 * i % 700));
  const platform::TextView all(text);
  std::vector<JoinedStretch> stretches;
  std::vector<platform::Text> copies;
  for (size_t head : {0, 1, 20, 31, 32, 33, 64, 100}) {
    for (size_t tail : {0, 1, 27, 29, 31, 32, 63, 150}) {
      // The tail starts a few units after the head ends, as after a name left out.
      const platform::TextView headText = all.substr(0, head);
      const platform::TextView tailText = all.substr(head + 3, tail);
      stretches.push_back({headText, tailText});
      copies.push_back(platform::Text(headText) + platform::Text(tailText));
    }
  }
  const std::vector<DigestText> together = digests(stretches, GetParam());
  ASSERT_EQ(together.size(), copies.size());
  for (size_t i = 0; i < copies.size(); ++i) {
    EXPECT_EQ(together[i], digest(copies[i]))
        << stretches[i].head.size() << " + " << stretches[i].tail.size();
  }
}

// Lanes that take over other lanes' stretches midway, as the last two of a call go through the
// scalar pair: joined stretches of unequal lengths whose lanes stand anywhere then, in a head,
// across the join, in a tail or in the padding.
TEST_P(DigestLanes, StretchesMovedBetweenLanesMatchTheirJoinedCopy) {
  const platform::Text text = variedText(4000);
  const platform::TextView all(text);
  std::vector<JoinedStretch> stretches;
  std::vector<platform::Text> copies;
  for (size_t i = 0; i < 300; ++i) {
    const platform::TextView head = all.substr(i % 5, 37 * i % 1500);
    const platform::TextView tail = all.substr(2000 + i % 3, 53 * i % 1700);
    stretches.push_back({head, tail});
    copies.push_back(platform::Text(head) + platform::Text(tail));
  }
  for (size_t count : {3, 17, 40, 300}) {
    const std::vector<JoinedStretch> some(stretches.end() - count, stretches.end());
    const std::vector<DigestText> together = digests(some, GetParam());
    for (size_t i = 0; i < count; ++i)
      ASSERT_EQ(together[i], digest(copies[copies.size() - count + i])) << i << " of " << count;
  }
}

// Every length from 0 to 2 048 units: all the lanes on stretches of one length, which finish
// together, and then all the lengths at once, where lanes of unequal lengths take new stretches
// at different blocks.
TEST_P(DigestLanes, EveryLengthMatchesTheScalarDigest) {
  constexpr size_t kLongest = 2048;
  const platform::Text text = variedText(kLongest + kMaxMd5Lanes);
  const platform::TextView all(text);
  std::vector<platform::TextView> everyLength;
  for (size_t length = 0; length <= kLongest; ++length) {
    std::vector<platform::TextView> oneLength;
    for (size_t lane = 0; lane < md5Lanes(GetParam()); ++lane)
      oneLength.push_back(all.substr(lane, length));
    const std::vector<DigestText> found = digests(oneLength, GetParam());
    for (size_t lane = 0; lane < oneLength.size(); ++lane)
      ASSERT_EQ(found[lane], digest(oneLength[lane])) << "length " << length << ", lane " << lane;
    everyLength.push_back(all.substr(length % kMaxMd5Lanes, length));
  }
  const std::vector<DigestText> found = digests(everyLength, GetParam());
  for (size_t length = 0; length <= kLongest; ++length)
    ASSERT_EQ(found[length], digest(everyLength[length])) << "length " << length;
}

INSTANTIATE_TEST_SUITE_P(Kernels, DigestLanes, testing::ValuesIn(kMd5Kernels), kernelTestName);

// A batch leaves each digest where its stretch asked, and a second run has nothing left to do.
TEST(Digest, BatchPutsEachDigestInItsPlace) {
  const platform::Text text(100, u'ж');
  std::vector<DigestText> results(6);
  DigestBatch batch;
  for (size_t i = 0; i < results.size(); ++i)
    batch.add({platform::TextView(text).substr(0, 20 * i), platform::TextView(text).substr(i)},
              results[i]);
  batch.run();
  for (size_t i = 0; i < results.size(); ++i)
    EXPECT_EQ(results[i], digest(text.substr(0, 20 * i) + text.substr(i))) << i;
  results[0].clear();
  batch.run();
  EXPECT_EQ(results[0], u"");
}

// A group's digests run while later groups are added: a long stretch stays in its lane while the
// short ones of the groups after it are done, and its kept text is let go of once its digest is.
TEST(Digest, GroupsAreDoneInTurnAndLetGoOfTheirTexts) {
  DigestBatch batch;
  DigestText longResult;
  std::weak_ptr<const platform::Text> kept;
  {
    auto text = std::make_shared<const platform::Text>(variedText(20000));
    kept = text;
    batch.add(*text, longResult);
    batch.keep(text);
  }
  const size_t longGroup = batch.endGroup();
  const platform::Text shortText = variedText(100);
  std::vector<DigestText> shortResults(40);
  std::vector<size_t> shortGroups;
  for (size_t i = 0; i < shortResults.size(); ++i) {
    batch.add(platform::TextView(shortText).substr(i, 10), shortResults[i]);
    if (i % 4 == 3)
      shortGroups.push_back(batch.endGroup());
  }
  // It stops with the last short ones still in lanes, where they would leave other lanes idle.
  batch.runWhileFull();
  EXPECT_FALSE(batch.isDone(longGroup));
  EXPECT_TRUE(batch.isDone(shortGroups.front()));
  EXPECT_FALSE(kept.expired());
  batch.runUntilDone(longGroup);
  EXPECT_TRUE(batch.isDone(longGroup));
  EXPECT_TRUE(kept.expired());
  EXPECT_EQ(longResult, digest(variedText(20000)));
  for (size_t i = 0; i < shortResults.size(); ++i)
    EXPECT_EQ(shortResults[i], digest(shortText.substr(i, 10))) << i;
}

// A text handed to the batch lives until the batch has run, and no longer.
TEST(Digest, BatchKeepsTheTextsItIsGiven) {
  DigestText result;
  DigestBatch batch;
  std::weak_ptr<const platform::Text> kept;
  {
    auto text = std::make_shared<const platform::Text>(1000, u'ё');
    kept = text;
    batch.add(*text, result);
    batch.keep(text);
  }
  EXPECT_FALSE(kept.expired());
  batch.run();
  EXPECT_TRUE(kept.expired());
  EXPECT_EQ(result, digest(platform::Text(1000, u'ё')));
}

}  // namespace
}  // namespace brenn
