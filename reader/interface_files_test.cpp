// Output files: safe and distinct names, contents, grouping by interface name and failures.
#include "reader/interface_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file.h"
#include "platform/scratch_folder.h"
#include "reader/path_rules.h"
#include "reader/test_reads.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using platform::Text;
using platform::TextView;
using platform::utf16ToUtf8;

// A name of nothing but dots is kept: the file name puts it between "Интерфейс." and
// ".Модуль.txt", so it does not stand as a path part of its own. Each separator or control
// character becomes one underscore, so "\r\n" gives two.
TEST(InterfaceFiles, NamesCannotLeaveTheOutputFolder) {
  // A colon is expected to be replaced only where the platform reads it as part of a path.
  const Text colon = kColonSeparatesPaths ? u"c_stream" : u"c:stream";
  const struct {
    Text name;
    Text safe;
  } cases[] = {
      {u"Основной", u"Основной"},
      {u"..", u".."},
      {u"a/../b", u"a_.._b"},
      {u"..\\..\\x", u".._.._x"},
      {u"tab\there\r\n", u"tab_here__"},
      {u"c:stream", colon},
      {u"Имя с пробелом", u"Имя с пробелом"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(safeFileNamePart(c.name), c.safe) << utf16ToUtf8(c.name);
}

// Names that become equal once made safe get numbered files, the first keeps the plain name, and
// a number never takes the plain name of another object.
TEST(InterfaceFiles, NamesEqualOnceMadeSafeGetNumbers) {
  const std::vector<TextView> names = {u"a/b", u"a_b", u"a\\b", u"a_b (2)", u"Б"};
  // The namer gets the whole list up front, which lets it see that "a_b (2)" is a name in its own
  // right. So "a/b" takes the plain "a_b", "a_b" skips (2) and gets (3), "a\b" gets (4), and "a_b
  // (2)" keeps its name.
  FileNamer namer(u"Интерфейс.", names);
  std::string dump;
  for (const TextView name : names) {
    bool renamed = false;
    const Text fileName = namer.next(name, renamed);
    dump += utf16ToUtf8(fileName) + (renamed ? " renamed\n" : "\n");
  }
  EXPECT_EQ(dump,
            "Интерфейс.a_b.Модуль.txt\n"
            "Интерфейс.a_b (3).Модуль.txt renamed\n"
            "Интерфейс.a_b (4).Модуль.txt renamed\n"
            "Интерфейс.a_b (2).Модуль.txt\n"
            "Интерфейс.Б.Модуль.txt\n");
  bool renamed = false;
  // "б" differs from the "Б" already used only by case, so it needs a number just where file names
  // ignore case.
  const Text otherCase = namer.next(u"б", renamed);
  EXPECT_EQ(renamed, kFileNamesIgnoreCase) << utf16ToUtf8(otherCase);
}

/// Interfaces with the calls their ".0" texts give, over two common modules.
class InterfaceFilesFixture : public testing::Test {
 protected:
  // A match anywhere in a line counts as a call to that module, so the call lines of the tests
  // must not hold a stray "m" or "o".
  InterfaceFilesFixture() {
    for (const auto& [id, name] : {std::pair<Text, Text>{u"m", u"М"}, {u"o", u"Общий"}}) {
      modules_.add(id);
      modules_.setName(modules_.objectAt(modules_.size() - 1), name);
    }
  }

  /// Lists an interface; `callLines` are the lines of its ".0" text, read once per identifier.
  void addInterface(const Text& id, const Text& name, const std::string& callLines) {
    const size_t objects = interfaces_.objects().size();
    interfaces_.add(id);
    // A repeated identifier adds a place in the list but no object. Returning here keeps calls_
    // parallel to interfaces_.objects(), as writeInterfaceFiles needs; the name and lines passed
    // with the repeat are ignored.
    if (interfaces_.objects().size() == objects)
      return;
    interfaces_.setName(static_cast<uint32_t>(objects), name);
    CallExtractor extractor(modules_);
    calls_.push_back(extractor.extract("\xEF\xBB\xBF" + callLines));
  }

  bool write(OutputFiles& output) {
    return writeInterfaceFiles(interfaces_, calls_, modules_, output, written_, error_);
  }

  ObjectList modules_;
  ObjectList interfaces_;
  std::vector<CallLines> calls_;
  InterfaceFilesWritten written_;
  platform::ErrorText error_;
};

TEST_F(InterfaceFilesFixture, OneFilePerCallingNameWithTheCallsOfEveryListing) {
  addInterface(u"1", u"Главный", "\"Открыть\" o\n\"\" o\n");
  addInterface(u"2", u"Тихий", "\"Нет\" x\n");
  addInterface(u"3", u"Двойник", "\"Первая\" m\n");
  addInterface(u"4", u"Двойник", "\"Вторая\" m\n");
  // The third listing of "Двойник" reuses the lines read for identifier 3, so "Первая" comes again
  // after "Вторая". With the one listing of "Главный" that makes four counted, though only two
  // files exist. "Тихий" names no known module and gets none.
  addInterface(u"3", u"Двойник", "");
  std::vector<ModuleText> files;
  MemoryOutput output(files);
  ASSERT_TRUE(write(output)) << utf16ToUtf8(error_.text());
  EXPECT_EQ(dumpFiles(files),
            "Интерфейс.Главный.Модуль.txt: \xEF\xBB\xBFОбщий.Открыть();\r\nОбщий.();\r\n|"
            "Интерфейс.Двойник.Модуль.txt: \xEF\xBB\xBFМ.Первая();\r\nМ.Вторая();\r\n"
            "М.Первая();\r\n|");
  EXPECT_EQ(written_.filesCreated, 4u);  // every listing of "Двойник" counts
  EXPECT_TRUE(written_.renamed.empty());
}

class InterfaceFilesOnDisk : public InterfaceFilesFixture {
 protected:
  fs::path fileOf(const char* name) const {
    // The literals are UTF-8, which a path built from plain char need not assume on every
    // platform.
    return folder_ / fs::u8path(std::string("Интерфейс.") + name + ".Модуль.txt");
  }
  // Binary mode keeps CR LF visible to the comparison. A file that cannot be opened reads as an
  // empty string.
  std::string contents(const char* name) const {
    std::ifstream file(fileOf(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The output is made from folder_ at the time of the call, so a test may redirect folder_ first.
  bool writeToFolder() {
    FolderOutput output(folder_.u16string());
    return write(output);
  }

  // Must stay declared before folder_, whose initializer uses it.
  platform::ScratchFolder scratch_;
  fs::path folder_ = scratch_.path();
};

TEST_F(InterfaceFilesOnDisk, FilesReplaceTheirNamesAndLeaveOthers) {
  addInterface(u"1", u"Главный", "\"Открыть\" o\n");
  addInterface(u"2", u"Тихий", "");
  std::ofstream(fileOf("Тихий"), std::ios::binary) << "left from before";
  // The old file is far longer than the 33 bytes that replace it, so any leftover tail would show.
  // Each temporary stream closes at the end of its statement, before the write begins.
  std::ofstream(fileOf("Главный"), std::ios::binary) << std::string(1000, 'x');
  ASSERT_TRUE(writeToFolder()) << utf16ToUtf8(error_.text());
  EXPECT_EQ(contents("Главный"), "\xEF\xBB\xBFОбщий.Открыть();\r\n");
  EXPECT_EQ(contents("Тихий"), "left from before");
  // Nothing but the two files: the temporary file went over its name.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(InterfaceFilesOnDisk, MissingFolderFailsWithTheRuntimeText) {
  addInterface(u"1", u"А", "\"П\" m\n");
  addInterface(u"2", u"Б", "\"П\" m\n");
  // Nothing creates this subfolder, so the write has to fail, and no listing may be counted.
  folder_ /= "missing";
  EXPECT_FALSE(writeToFolder());
  EXPECT_EQ(error_.text(), platform::errorDescription(ENOENT));
  EXPECT_EQ(written_.filesCreated, 0u);
}

TEST_F(InterfaceFilesOnDisk, NoCallsNoFiles) {
  // The line has a quoted text but no module identifier, so it gives no call; writing nothing is
  // still a success.
  addInterface(u"1", u"А", "\"П\" нет\n");
  ASSERT_TRUE(writeToFolder());
  EXPECT_EQ(written_.filesCreated, 0u);
  EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
}  // namespace tarvik
