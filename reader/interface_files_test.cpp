// Output files: safe names, paths, contents, grouping by interface name and failures.
#include "reader/interface_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/file.h"
#include "reader/path_rules.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using platform::Text;
using platform::utf16ToUtf8;

TEST(InterfaceFiles, NamesCannotLeaveTheOutputFolder) {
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
  const Text separator(1, kPathSeparator);
  EXPECT_EQ(interfaceFilePath(u"out", u"../x"), u"out" + separator + u"Интерфейс..._x.Модуль.txt");
  EXPECT_EQ(interfaceFilePath(u"out" + separator, u"И"),
            u"out" + separator + separator + u"Интерфейс.И.Модуль.txt");
}

class InterfaceFilesOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("interface_files_test_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path fileOf(const char* name) const {
    return folder_ / fs::u8path(std::string("Интерфейс.") + name + ".Модуль.txt");
  }
  std::string contents(const char* name) const {
    std::ifstream file(fileOf(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  bool write(const std::vector<ObjectRef>& interfaces, const std::vector<InterfaceCall>& calls) {
    return writeInterfaceFiles(folder_.u16string(), interfaces, calls, filesCreated_, error_);
  }

  fs::path folder_;
  uint32_t filesCreated_ = 99;
  platform::ErrorText error_;
};

TEST_F(InterfaceFilesOnDisk, OneFilePerCallingInterfaceGroupedByName) {
  const std::vector<ObjectRef> interfaces = {
      {u"1", u"Главный"}, {u"2", u"Тихий"}, {u"3", u"Двойник"}, {u"4", u"Двойник"}};
  const std::vector<InterfaceCall> calls = {
      {2, u"М.Первая"}, {0, u"Общий.Открыть"}, {3, u"М.Вторая"}, {0, u"Общий."}};
  std::ofstream(fileOf("Тихий"), std::ios::binary) << "left from before";
  std::ofstream(fileOf("Главный"), std::ios::binary) << std::string(1000, 'x');
  ASSERT_TRUE(write(interfaces, calls)) << utf16ToUtf8(error_.text());
  EXPECT_EQ(filesCreated_, 3u);  // both interfaces named "Двойник" open the file
  EXPECT_EQ(contents("Главный"), "\xEF\xBB\xBFОбщий.Открыть();\r\nОбщий.();\r\n");
  EXPECT_EQ(contents("Двойник"), "\xEF\xBB\xBFМ.Первая();\r\nМ.Вторая();\r\n");
  EXPECT_EQ(contents("Тихий"), "left from before");
}

TEST_F(InterfaceFilesOnDisk, NameWithSeparatorsStaysInTheFolder) {
  ASSERT_TRUE(write({{u"1", u"../../x"}}, {{0, u"М.П"}})) << utf16ToUtf8(error_.text());
  EXPECT_EQ(contents(".._.._x"), "\xEF\xBB\xBFМ.П();\r\n");
}

TEST_F(InterfaceFilesOnDisk, MissingFolderFailsWithTheRuntimeText) {
  folder_ /= "missing";
  EXPECT_FALSE(write({{u"1", u"А"}, {u"2", u"Б"}}, {{0, u"М.П"}, {1, u"М.П"}}));
  EXPECT_EQ(error_.text(), platform::errorDescription(ENOENT));
  EXPECT_EQ(filesCreated_, 0u);
}

TEST_F(InterfaceFilesOnDisk, NoCallsNoFiles) {
  ASSERT_TRUE(write({{u"1", u"А"}}, {}));
  EXPECT_EQ(filesCreated_, 0u);
  EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
}  // namespace tarvik
