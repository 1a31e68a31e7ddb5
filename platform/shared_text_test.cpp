// Tests of shared texts: copies hold one block, and the texts read as the text they were made of.
#include "platform/shared_text.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(SharedText, ReadsAsItsText) {
  const SharedText name(u"ОбщегоНазначения.Записать");
  EXPECT_EQ(name.view(), u"ОбщегоНазначения.Записать");
  EXPECT_EQ(name.size(), 25u);
  EXPECT_EQ(name.find(u'.'), 16u);
  EXPECT_EQ(name.rfind(u'а'), 22u);
  EXPECT_TRUE(name == u"ОбщегоНазначения.Записать");
  EXPECT_TRUE(name != u"ОбщегоНазначения");
  const SharedText none(u"");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.view(), u"");
  EXPECT_TRUE(SharedText().sharesWith(none));
}

TEST(SharedText, CopiesShareOneBlockUntilTheLastGoes) {
  SharedText first(u"Склад.Списать");
  SharedText copy = first;
  SharedText moved = std::move(copy);
  EXPECT_TRUE(moved.sharesWith(first));
  EXPECT_TRUE(copy.empty());
  first = SharedText(u"Другой");
  EXPECT_EQ(moved.view(), u"Склад.Списать");
  EXPECT_EQ(first.view(), u"Другой");
  // Copies made and dropped on several threads at once leave the count right: the sanitizers'
  // runs see any block freed twice or never.
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&moved] {
      for (int i = 0; i < 10000; ++i) {
        const SharedText held = moved;
        EXPECT_EQ(held.size(), 13u);
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(moved.view(), u"Склад.Списать");
}

TEST(SharedTexts, TheSameTextGivesTheSameBlock) {
  SharedTexts texts;
  const SharedText a = texts.shared(u"Модуль.Процедура");
  const SharedText b = texts.shared(Text(u"Модуль.Процедура"));
  const SharedText c = texts.shared(u"Модуль.Функция");
  EXPECT_TRUE(a.sharesWith(b));
  EXPECT_FALSE(a.sharesWith(c));
  EXPECT_EQ(c.view(), u"Модуль.Функция");
}

}  // namespace
}  // namespace platform
