// The in-memory read of a configuration's module texts from a container file.
#include "reader/configuration_modules.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/file.h"
#include "platform/test_files.h"
#include "reader/test_reads.h"
#include "reader/writer/configuration.h"

namespace tarvik {
namespace {

using platform::utf16ToUtf8;

// Writes a generated container to a real file and reads it back through readConfigurationModules,
// once with success and once with a missing path. The same result object serves both reads, so the
// second also shows what a failed read leaves behind.
TEST(ConfigurationModules, SourcesAndCallFilesNamedAsTarvikNamesThem) {
  cfpack::Configuration configuration;
  configuration.metadataId = cfpack::makeId(1);
  // The second module has no source, so it must end up in unread without failing the whole read.
  configuration.modules = {{cfpack::makeId(2), u"Цены", std::string("\xEF\xBB\xBFП();")},
                           {cfpack::makeId(3), u"Без/текста"}};
  configuration.interfaces = {{cfpack::makeId(4), u"Форма", {{0, u"Цена"}, {1, u"П"}}},
                              {cfpack::makeId(5), u"Тихая", {}}};
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, configuration);
  const platform::Text path = platform::writeTestFile("modules.cf", writer.build().bytes);

  ConfigurationModules modules;
  platform::ErrorText error;
  ASSERT_TRUE(readConfigurationModules(path, modules, error)) << utf16ToUtf8(error.text());
  EXPECT_EQ(dumpFiles(modules.commonModules, modules.unread),
            "ОбщийМодуль.Цены.Модуль.txt: \xEF\xBB\xBFП();|"
            "warning: Не прочитан текст общего модуля Без/текста (" +
                utf16ToUtf8(cfpack::makeId(3)) + "). Не найден блок " +
                utf16ToUtf8(cfpack::makeId(3)) + ".0|");
  // The slash stays in the call line and in the warning above, because only file names are
  // cleaned. Тихая has no calls and yields no file.
  EXPECT_EQ(dumpFiles(modules.interfaces),
            "Интерфейс.Форма.Модуль.txt: \xEF\xBB\xBFЦены.Цена();\r\nБез/текста.П();\r\n|");

  EXPECT_FALSE(readConfigurationModules(u"/nonexistent folder/x.cf", modules, error));
  EXPECT_EQ(error.text(), u"Ошибка открытия файла. " + platform::errorDescription(ENOENT));
  // The first read had filled this list; it is empty because the results are cleared before the
  // file is opened.
  EXPECT_TRUE(modules.commonModules.empty());
}

}  // namespace
}  // namespace tarvik
