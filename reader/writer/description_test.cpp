// Configuration descriptions: what they parse into and the line each mistake names.
#include "reader/writer/description.h"

#include <gtest/gtest.h>

namespace cfpack {
namespace {

constexpr char kDescription[] =
    "\xEF\xBB\xBF# two modules, one interface\n"
    "metadata 00000000-0000-0000-0000-000000000001\n"
    "module 00000000-0000-0000-0000-00000000000a Общий\n"
    "module 00000000-0000-0000-0000-00000000000b Печать\n"
    "interface 00000000-0000-0000-0000-000000000014 Главная форма\n"
    "  Печать.Напечатать\r\n"
    "\tОбщий.Открыть\n";

TEST(Description, Parses) {
  Configuration configuration;
  std::string error;
  ASSERT_TRUE(parseDescription(kDescription, configuration, error)) << error;
  EXPECT_EQ(configuration.metadataId, u"00000000-0000-0000-0000-000000000001");
  ASSERT_EQ(configuration.modules.size(), 2u);
  EXPECT_EQ(configuration.modules[1].name, u"Печать");
  ASSERT_EQ(configuration.interfaces.size(), 1u);
  EXPECT_EQ(configuration.interfaces[0].name, u"Главная форма");
  ASSERT_EQ(configuration.interfaces[0].calls.size(), 2u);
  EXPECT_EQ(configuration.interfaces[0].calls[0].module, 1u);
  EXPECT_EQ(configuration.interfaces[0].calls[1].procedure, u"Открыть");
}

TEST(Description, ModuleSourceLines) {
  Configuration configuration;
  std::string error;
  ASSERT_TRUE(
      parseDescription("module m Цены\n  | Процедура П()\r\n  |  отступ \n  |\n"
                       "\t|КонецПроцедуры\nmodule n Пустой\n",
                       configuration, error))
      << error;
  EXPECT_EQ(configuration.modules[0].source,
            "\xEF\xBB\xBFПроцедура П()\r\n отступ \r\n\r\nКонецПроцедуры\r\n");
  EXPECT_EQ(configuration.modules[1].source, std::nullopt);
  EXPECT_EQ(configuration.moduleEntryCount, std::nullopt);
  ASSERT_TRUE(parseDescription("module-entry-count 1\n", configuration, error)) << error;
  EXPECT_EQ(configuration.moduleEntryCount, 1u);
}

TEST(Description, Errors) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"  М.П\n", "line 1: a call \"MODULE.PROCEDURE\" belongs under an interface"},
      {"interface i И\n  Нет.П\n", "line 2: no module \"Нет\" declared before"},
      {"\nmodule id\n",
       "line 2: expected \"metadata ID\", \"module ID NAME\", \"interface ID NAME\" or "
       "\"module-entry-count N\""},
      {"module-entry-count 4294967296\n",
       "line 1: expected \"metadata ID\", \"module ID NAME\", \"interface ID NAME\" or "
       "\"module-entry-count N\""},
      {"module m М\ninterface i И\n  | текст\n",
       "line 3: a source line \"| TEXT\" belongs under a module"},
      {"  | текст\n", "line 1: a source line \"| TEXT\" belongs under a module"},
  };
  for (const auto& c : cases) {
    Configuration configuration;
    std::string error;
    EXPECT_FALSE(parseDescription(c.text, configuration, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace cfpack
