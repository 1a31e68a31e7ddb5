// "root", the identifier lists of the metadata text and names of info entries.
#include "reader/metadata_lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvik {
namespace {

using platform::Text;
using platform::utf16ToUtf8;

// The class ids are UTF-16 while findIdLists takes bytes, so the texts built below need them in
// UTF-8.
const std::string kModules = utf16ToUtf8(kModuleClassId);
const std::string kInterfaces = utf16ToUtf8(kInterfaceClassId);

// The bounds count raw bytes. With 96 digits the brace takes byte 0, the comma byte 97 and "abc"
// bytes 98-100, so the closing brace falls on 101 and there is no name; one digit fewer puts it on
// 100, which is still accepted. A byte order mark needs no special treatment because the search
// begins at the first comma.
TEST(MetadataLists, RootNames) {
  struct Case {
    std::string root;
    std::optional<Text> name;
  } cases[] = {
      {"{2,abc}", u"abc"},
      {"{2,abc,def}", u"abc"},
      {"\xEF\xBB\xBF{2,ab,}", u"ab"},
      {"{2,a}", std::nullopt},  // one character
      {"{2,}", std::nullopt},
      {"abc}", std::nullopt},                                // brace before any comma
      {"{2,abc", std::nullopt},                              // no end
      {"{" + std::string(96, '2') + ",abc}", std::nullopt},  // brace at byte 101
      {"{" + std::string(95, '2') + ",abc}", u"abc"},        // brace at byte 100
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseRoot(c.root), c.name) << c.root;
}

// The count in the text does not decide how much is read: ",5,id1}" gives one identifier, and
// ",0}" and ",}" both give an empty list. An empty item between two commas is kept as an empty
// identifier, since dropping it would shift the positions after it.
TEST(MetadataLists, IdLists) {
  struct Case {
    Text after;
    bool ok;
    std::vector<Text> ids;
  } cases[] = {
      {u",2,id1,id2}", true, {u"id1", u"id2"}},
      {u",0}", true, {}},
      {u",}", true, {}},
      {u",5,id1}", true, {u"id1"}},
      {u",2,id1,,id2}", true, {u"id1", u"", u"id2"}},
      {u",1,id1},{x,y}", true, {u"id1"}},
      {u" ,1,id1}", false, {}},
      {u",1,id1", false, {}},
      {u"", false, {}},
  };
  for (const Case& c : cases) {
    // Built anew for each case because parseIdList takes the line by reference and cuts it.
    Text line = u"{" + Text(kModuleClassId) + c.after;
    ObjectList list;
    // The position is the index just past the brace and the class id, 1 + 36 = 37, where the comma
    // must stand; the case with a space there fails.
    EXPECT_EQ(parseIdList(line, 1 + kModuleClassId.size(), list), c.ok) << utf16ToUtf8(c.after);
    std::vector<Text> ids;
    for (size_t position = 0; position < list.size(); ++position)
      ids.push_back(list.at(position).id);
    // Compared for the failing cases too, so a refused line must leave the list empty.
    EXPECT_EQ(ids, c.ids) << utf16ToUtf8(c.after);
  }
}

// An empty message marks a case that must succeed. When both lists are absent the interface list
// is the one reported. A second occurrence of a class id counts as a repeat even in a line that is
// not shaped like a list, as "text <id> text" shows.
TEST(MetadataLists, FindIdListsMessages) {
  const std::string modules = "{" + kModules + ",1,m1},\n";
  const std::string interfaces = "{" + kInterfaces + ",2,i1,i2},\n";
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"both lists", "\xEF\xBB\xBF" + modules + interfaces, ""},
      {"empty text", "", "Не найден список идентификаторов интерфейсов"},
      {"neither", "\xEF\xBB\xBF{1}\n", "Не найден список идентификаторов интерфейсов"},
      {"interfaces only", "\xEF\xBB\xBF" + interfaces,
       "Не найден список идентификаторов общих модулей"},
      {"modules twice", "\xEF\xBB\xBF" + modules + interfaces + "text " + kModules + " text\n",
       "Повторно встретился список идентификаторов общих модулей"},
      {"interfaces twice", "\xEF\xBB\xBF" + interfaces + modules + interfaces,
       "Повторно встретился список идентификаторов интерфейсов"},
      {"module list without comma", "\xEF\xBB\xBF{" + kModules + "}\n" + interfaces,
       "Ошибка при чтении строки со списком идентификаторов общих модулей"},
      {"interface list without brace", "\xEF\xBB\xBF" + modules + "{" + kInterfaces + ",1,i1\n",
       "Ошибка при чтении строки со списком идентификаторов интерфейсов"},
  };
  for (const Case& c : cases) {
    ObjectList moduleRefs, interfaceRefs;
    platform::ErrorText error;
    EXPECT_EQ(findIdLists(c.text, moduleRefs, interfaceRefs, error), c.message.empty()) << c.what;
    // On success this also checks that the error text stayed empty.
    EXPECT_EQ(utf16ToUtf8(error.text()), c.message) << c.what;
  }
}

// The module list is cut after its first "}", so the line shrinks to "{<module id>,1,m1}" and the
// interface list behind it is never seen. The modules read before the failure stay in their list.
TEST(MetadataLists, LineWithBothIdentifiersIsTheModuleLine) {
  const std::string text = "\xEF\xBB\xBF{" + kModules + ",1,m1},{" + kInterfaces + ",1,i1}\n";
  ObjectList moduleRefs, interfaceRefs;
  platform::ErrorText error;
  EXPECT_FALSE(findIdLists(text, moduleRefs, interfaceRefs, error));
  EXPECT_EQ(utf16ToUtf8(error.text()), "Не найден список идентификаторов интерфейсов");
  ASSERT_EQ(moduleRefs.size(), 1u);
  EXPECT_EQ(moduleRefs.at(0).id, u"m1");
}

// A list may name one identifier many times: it becomes one object that knows its places.
TEST(MetadataLists, RepeatedIdentifiersAreOneObject) {
  // The places are b 0, a 1, b 2, empty 3 and b 4, so the objects in order of first appearance are
  // b as 0, a as 1 and the empty identifier as 2.
  Text line = u"{" + Text(kModuleClassId) + u",5,b,a,b,,b}";
  ObjectList list;
  ASSERT_TRUE(parseIdList(line, 1 + kModuleClassId.size(), list));
  ASSERT_EQ(list.size(), 5u);
  std::string dump;
  for (const ObjectList::Object& object : list.objects()) {
    dump += "[" + utf16ToUtf8(object.id) + "]";
    for (const uint32_t position : object.positions)
      dump += " " + std::to_string(position);
    dump += ";";
  }
  EXPECT_EQ(dump, "[b] 0 2 4;[a] 1;[] 3;");
  // Place 2 holds the second "b" and leads back to object 0; place 3 holds the empty identifier,
  // which is object 2.
  EXPECT_EQ(list.objectAt(2), 0u);
  EXPECT_EQ(list.objectAt(3), 2u);
}

// A pair of quotes with nothing between them is a present but empty name, unlike a missing pair,
// which gives no name. The mark stands in a literal of its own because a hexadecimal escape takes
// in every hex digit that follows, and would swallow the "1".
TEST(MetadataLists, QuotedNames) {
  struct Case {
    std::string info;
    std::optional<Text> name;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "1\n2\n3\n{0,\"Имя\",\"другое\"}\n5",
       u"Имя"},
      {"\xEF\xBB\xBF"
       "1\n2\n3\n\"\"",
       u""},
      {"\xEF\xBB\xBF"
       "1\n2\n3\n\"one quote",
       std::nullopt},
      {"\xEF\xBB\xBF"
       "1\n2\n3\nno quotes",
       std::nullopt},
      {"\xEF\xBB\xBF"
       "1\n2\n\"x\"",
       std::nullopt},                     // three lines
      {"ab\n2\n3\n\"x\"", std::nullopt},  // no mark: the line feed is lost
      {"abc1\n2\n3\n\"x\"", u"x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(takeQuotedName(c.info), c.name) << c.info;
}

}  // namespace
}  // namespace tarvik
