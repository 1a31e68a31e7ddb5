// Tests of case-insensitive whole-name lookup in bilingual name lists.
#include "analyzer/name_list.h"

#include <gtest/gtest.h>

#include "platform/letters.h"

namespace brenn {
namespace {

TEST(NameList, MatchesWholeNamesInAnyCase) {
  NameList list;
  list.add(u"Процедура");
  list.add(u"Procedure");
  list.add(u"Ёлка");
  struct Case {
    Text candidate;
    bool found;
  };
  // Near misses differ by one letter or a space at either end. Ё and Е count as different letters,
  // and the empty name is absent because none was added.
  const Case cases[] = {
      {u"Процедура", true},   {u"ПРОЦЕДУРА", true},   {u"процедурА", true},   {u"procedure", true},
      {u"PROCEDURE", true},   {u"Процедур", false},   {u"Процедураа", false}, {u"Procedur", false},
      {u"", false},           {u"ёлка", true},        {u"ЁЛКА", true},        {u"елка", false},
      {u" Procedure", false}, {u"Procedure ", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(list.contains(c.candidate), c.found) << platform::utf16ToUtf8(c.candidate);
}

TEST(NameList, DuplicatesAndGrowthKeepLookups) {
  NameList list;
  list.add(u"Имя");
  list.add(u"имя");
  // Both spellings count as entries, though they share one slot of the index.
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.nameAt(1), u"имя");
  // Enough names to regrow the index several times, and one longer than a keyword buffer.
  for (int i = 0; i < 200; ++i)
    list.add(u"Модуль" + Text(i % 40 + 1, u'x'));
  const Text longName(100, u'д');
  list.add(longName);
  for (int i = 0; i < 40; ++i)
    EXPECT_TRUE(list.contains(u"МОДУЛЬ" + Text(i + 1, u'X'))) << i;
  // The longest such entry has 40 trailing letters, so this length was never added.
  EXPECT_FALSE(list.contains(u"Модуль" + Text(41, u'x')));
  EXPECT_TRUE(list.contains(Text(100, u'Д')));
  // Lengths 100 and 101 share the top bit of the length mask, so that bit alone cannot reject this
  // one.
  EXPECT_FALSE(list.contains(Text(101, u'Д')));
  EXPECT_TRUE(list.contains(u"ИМЯ"));
}

TEST(NameList, EqualNamesShareTheirTags) {
  NameList list;
  list.add(u"Для", 1);
  list.add(u"Пока", 1);
  list.add(u"для", 4);
  list.add(u"Тогда");
  // ДЛЯ gathers 1 and 4 into 5 from its two spellings. Тогда is listed without tags, so 0 does not
  // mean that a name is absent.
  const struct {
    TextView name;
    uint64_t tags;
  } cases[] = {{u"ДЛЯ", 5}, {u"пока", 1}, {u"Тогда", 0}, {u"Если", 0}, {u"Дл", 0}};
  for (const auto& c : cases) {
    const NameKey key(c.name);
    EXPECT_EQ(list.tagsOf(key), c.tags) << platform::utf16ToUtf8(c.name);
    EXPECT_EQ(list.contains(key), c.name != u"Если" && c.name != u"Дл");
    // The key has just kept its tags for `list`; an empty second list must still answer 0 for it.
    NameList other;
    EXPECT_EQ(other.tagsOf(key), 0u) << "a key asks each list afresh";
  }
}

// The index must answer exactly as comparing the candidate with every entry would.
TEST(NameList, AgreesWithLinearScan) {
  const Text alphabet = u"aAzZяЯёЁеЕ_1~\u00e9\u00c9\u03b1";
  // A fixed seed repeats the same names in every run, so a failure can be reproduced.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  auto randomName = [&] {
    Text name;
    // Lengths run from 0 to 4, so empty names can occur both as entries and as candidates.
    for (uint32_t length = next() % 5; length > 0; --length)
      name.push_back(alphabet[next() % alphabet.size()]);
    return name;
  };
  NameList list;
  for (int i = 0; i < 300; ++i)
    list.add(randomName());
  for (int i = 0; i < 5000; ++i) {
    const Text candidate = randomName();
    const Text upper = platform::upperText(candidate);
    bool linear = false;
    // The expected answer comes from comparing upper-cased texts directly, without the hash, the
    // length filters or the key.
    for (size_t i = 0; i < list.size(); ++i)
      linear = linear || platform::upperText(list.nameAt(i)) == upper;
    ASSERT_EQ(list.contains(candidate), linear) << platform::utf16ToUtf8(candidate);
  }
}

}  // namespace
}  // namespace brenn
