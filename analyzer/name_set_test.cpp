// The name set gives the same answers while it lists its names and once it hashes them.
#include "analyzer/name_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenn {
namespace {

TEST(NameSet, EachNameOnceWithoutRegardToCaseBeforeAndAfterItHashes) {
  std::vector<std::u16string> names;
  for (int i = 0; i < 40; ++i)
    names.push_back(u"Итог" + std::u16string(1, static_cast<char16_t>(u'А' + i % 32)) +
                    (i < 32 ? u"" : u"x"));
  NameSet set;
  for (const std::u16string& name : names)
    EXPECT_TRUE(set.insert(name)) << platform::utf16ToUtf8(name);
  for (const std::u16string& name : names) {
    std::u16string lower = name;
    for (char16_t& unit : lower)
      unit = unit >= u'А' && unit <= u'Я' ? static_cast<char16_t>(unit + 32) : unit;
    EXPECT_FALSE(set.insert(lower)) << platform::utf16ToUtf8(lower);
    EXPECT_TRUE(set.contains(lower));
  }
  EXPECT_FALSE(set.contains(u"Итог"));
}

}  // namespace
}  // namespace brenn
