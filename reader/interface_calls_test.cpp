// Calls found in the lines of an interface's ".0" text.
#include "reader/interface_calls.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

using platform::Text;

TEST(InterfaceCalls, LinesAndTheCallsTheyGive) {
  const std::vector<ObjectRef> modules = {{u"id-one", u"Первый"}, {u"id-two", u"Второй"}};
  struct Case {
    const char* what;
    std::string text;
    std::vector<Text> calls;
  } cases[] = {
      {"one call", "\xEF\xBB\xBF{\"Открыть\",id-one}", {u"Первый.Открыть"}},
      {"two modules on a line: module-list order",
       "\xEF\xBB\xBF{id-two,\"Общая\",id-one}",
       {u"Первый.Общая", u"Второй.Общая"}},
      {"quote before the id is taken",
       "\xEF\xBB\xBF\"Заголовок\",{id-one,\"Процедура\"}",
       {u"Первый.Заголовок"}},
      {"one quote only", "\xEF\xBB\xBF{\"Открыть,id-one}", {}},
      {"no quote", "\xEF\xBB\xBF{id-one}", {}},
      {"empty quotes", "\xEF\xBB\xBF{\"\",id-one}", {u"Первый."}},
      {"no id", "\xEF\xBB\xBF{\"Открыть\",id-three}", {}},
      {"line order", "\xEF\xBB\xBF\"Б\" id-two\r\n\"А\" id-one\r\n", {u"Второй.Б", u"Первый.А"}},
      {"id twice on a line counts once", "\xEF\xBB\xBF\"Х\" id-one id-one", {u"Первый.Х"}},
  };
  CallExtractor extractor(modules);
  for (const Case& c : cases) {
    std::vector<InterfaceCall> calls;
    extractor.extract(c.text, 7, calls);
    std::vector<Text> texts;
    for (const InterfaceCall& call : calls) {
      EXPECT_EQ(call.interfaceIndex, 7u);
      texts.push_back(call.callText);
    }
    EXPECT_EQ(texts, c.calls) << c.what;
  }
}

TEST(InterfaceCalls, RepeatedModuleIdGivesACallForEachModule) {
  const std::vector<ObjectRef> modules = {{u"same", u"А"}, {u"other", u"Б"}, {u"same", u"В"}};
  CallExtractor extractor(modules);
  std::vector<InterfaceCall> calls;
  extractor.extract("\xEF\xBB\xBF\"p\" same", 0, calls);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].callText, u"А.p");
  EXPECT_EQ(calls[1].callText, u"В.p");
}

}  // namespace
}  // namespace tarvik
