// Calls found in the lines of an interface's ".0" text.
#include "reader/interface_calls.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

using platform::Text;

// Builds a list from pairs in list order. A repeated id adds a place to the object it already has,
// so its name is set again on that same object.
ObjectList moduleList(const std::vector<std::pair<Text, Text>>& idsAndNames) {
  ObjectList list;
  for (const auto& [id, name] : idsAndNames) {
    list.add(id);
    // The last place is the one just added; objectAt turns it into the object's index, which is
    // smaller than the place once an id has been repeated.
    list.setName(list.objectAt(list.size() - 1), name);
  }
  return list;
}

// Every call of `lines`, as "<module name>.<procedure>".
std::vector<std::string> callTexts(const CallLines& lines, const ObjectList& modules) {
  std::vector<std::string> texts;
  std::vector<uint32_t> scratch;
  // The visitor receives an object index, not a place in the list, so it can index objects()
  // directly.
  lines.forEachCall(modules, scratch, [&](uint32_t module, std::string_view procedure) {
    texts.push_back(platform::utf16ToUtf8(modules.objects()[module].name) + "." +
                    std::string(procedure));
  });
  return texts;
}

TEST(InterfaceCalls, LinesAndTheCallsTheyGive) {
  const ObjectList modules = moduleList({{u"id-one", u"Первый"}, {u"id-two", u"Второй"}});
  struct Case {
    const char* what;
    // Each text starts with the three bytes of the mark because the line reader drops three bytes
    // unexamined; without them the start of the first line would be lost.
    std::string text;
    std::vector<std::string> calls;
  } cases[] = {
      {"one call", "\xEF\xBB\xBF{\"Открыть\",id-one}", {"Первый.Открыть"}},
      {"two modules on a line: module-list order",
       "\xEF\xBB\xBF{id-two,\"Общая\",id-one}",
       {"Первый.Общая", "Второй.Общая"}},
      {"quote before the id is taken",
       "\xEF\xBB\xBF\"Заголовок\",{id-one,\"Процедура\"}",
       {"Первый.Заголовок"}},
      {"one quote only", "\xEF\xBB\xBF{\"Открыть,id-one}", {}},
      {"no quote", "\xEF\xBB\xBF{id-one}", {}},
      {"empty quotes", "\xEF\xBB\xBF{\"\",id-one}", {"Первый."}},
      {"no id", "\xEF\xBB\xBF{\"Открыть\",id-three}", {}},
      {"line order", "\xEF\xBB\xBF\"Б\" id-two\r\n\"А\" id-one\r\n", {"Второй.Б", "Первый.А"}},
      {"id twice on a line counts once", "\xEF\xBB\xBF\"Х\" id-one id-one", {"Первый.Х"}},
  };
  // One extractor runs through the cases, so modules found in one text must not show up in the
  // next.
  CallExtractor extractor(modules);
  for (const Case& c : cases) {
    const CallLines lines = extractor.extract(c.text);
    EXPECT_EQ(callTexts(lines, modules), c.calls) << c.what;
    // The count is summed during extraction and the calls are expanded later from the list; this
    // checks that the two agree.
    EXPECT_EQ(lines.callCount(), c.calls.size()) << c.what;
  }
}

// A module listed twice is called twice by every line that names it, in the order of its places
// among the other modules; its name is read once.
TEST(InterfaceCalls, RepeatedModuleIdGivesACallForEachPlace) {
  const ObjectList modules =
      moduleList({{u"same", u"А"}, {u"other", u"Б"}, {u"same", u"А"}, {u"third", u"В"}});
  CallExtractor extractor(modules);
  // "same" has places 0 and 2, "other" 1 and "third" 3. The first line gives two calls of one
  // module. The second gathers 0, 2, 1, 3 and sorts them, so "other" comes between the two calls
  // of "same".
  const CallLines lines = extractor.extract("\xEF\xBB\xBF\"p\" same\n\"q\" other third same\n");
  EXPECT_EQ(callTexts(lines, modules),
            (std::vector<std::string>{"А.p", "А.p", "А.q", "Б.q", "А.q", "В.q"}));
  EXPECT_EQ(lines.callCount(), 6u);
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace tarvik
