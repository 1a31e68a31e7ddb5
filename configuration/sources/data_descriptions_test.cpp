// Data descriptions: which file describes a module, and the names read from forms' and objects'
// descriptions as the exported-to-files layout writes them.
#include "configuration/sources/data_descriptions.h"

#include <gtest/gtest.h>

namespace brenn::configuration {
namespace {

// Checks which description file a module path leads to and which names are then read from the XML.
// The first test runs a table of paths through identifyModule and descriptionOf; the second hands
// XML held in memory to describedNames. The name lists are joined into one space-separated UTF-8
// string, so a single comparison covers both the names and their order.
std::string joined(const std::vector<Text>& names) {
  std::string out;
  for (const Text& name : names)
    out += (out.empty() ? "" : " ") + platform::utf16ToUtf8(name);
  return out;
}

TEST(DataDescriptions, EachFormAndObjectModuleHasItsDescriptionBesideIt) {
  // The rows cover both separators and the kind words of both languages: the expected path keeps
  // the separators and the spelling of the module path it came from.
  const struct {
    const char* module;
    DescriptionKind kind;
    const char* description;
  } cases[] = {
      {"cfg/Catalogs/Товары/Forms/ФормаЭлемента/Ext/Form/Module.brn", DescriptionKind::Form,
       "cfg/Catalogs/Товары/Forms/ФормаЭлемента/Ext/Form.xml"},
      {"cfg\\CommonForms\\Настройки\\Ext\\Form\\Module.brn", DescriptionKind::Form,
       "cfg\\CommonForms\\Настройки\\Ext\\Form.xml"},
      {"cfg/Documents/Order/Ext/ObjectModule.brn", DescriptionKind::Object,
       "cfg/Documents/Order.xml"},
      {"Справочники/Товары/Ext/МодульОбъекта.brn", DescriptionKind::Object,
       "Справочники/Товары.xml"},
      // The reader's files and the other modules have none.
      {"out/Справочник.Товары.МодульОбъекта.txt", DescriptionKind::None, ""},
      {"cfg/Catalogs/Товары/Ext/ManagerModule.brn", DescriptionKind::None, ""},
      {"cfg/CommonModules/Склад/Ext/Module.brn", DescriptionKind::None, ""},
  };
  for (const auto& c : cases) {
    // Fresh for each row, so a row of kind None also checks that no path is left in it.
    std::string description;
    const ModuleIdentity identity = identifyModule(platform::utf8ToUtf16(c.module));
    EXPECT_EQ(descriptionOf(c.module, identity, description), c.kind) << c.module;
    EXPECT_EQ(description, c.description) << c.module;
  }
}

TEST(DataDescriptions, NamesOfAFormsAttributesAndAnObjectsDataButNotItsColumns) {
  // Near misses surround the two attributes: an InputField with a name of its own, the Attributes
  // and MainAttribute tags, whose names contain the word, and a Column nested in the second
  // attribute. None of them may add a name.
  const char kForm[] =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Form>\r\n<ChildItems>"
      "<InputField name=\"Пользователи\" id=\"3\"/></ChildItems>\r\n<Attributes>\r\n"
      "\t<Attribute name=\"Объект\" id=\"1\">\r\n\t\t<MainAttribute>true</MainAttribute>\r\n"
      "\t</Attribute>\r\n\t<Attribute name=\"СнимкиОтчетов\" id=\"2\">\r\n\t\t<Columns>\r\n"
      "\t\t\t<Column name=\"Дата\" id=\"4\"/>\r\n\t\t</Columns>\r\n\t</Attribute>\r\n"
      "</Attributes>\r\n</Form>\r\n";
  EXPECT_EQ(joined(describedNames(kForm, DescriptionKind::Form)), "Объект СнимкиОтчетов");
  // The names to be left out are the catalog's own Группы, the prefixed xr:Name inside Владелец,
  // and Пользователь, an attribute of the tabular section. Users comes after that section and an
  // empty Attributes tag, so it is found only if the scan leaves the section properly.
  const char kObject[] =
      "<MetaDataObject><Catalog uuid=\"1\"><Properties><Name>Группы</Name></Properties>"
      "<ChildObjects>\n<Attribute uuid=\"2\">\n<Properties>\n<Name>Владелец</Name>\n"
      "<Type><t:Type>cfg:CatalogRef.Users</t:Type></Type>\n<ChoiceParameterLinks><xr:Link>"
      "<xr:Name>Отбор.Владелец</xr:Name></xr:Link></ChoiceParameterLinks>\n</Properties>\n"
      "</Attribute>\n<TabularSection uuid=\"3\">\n<Properties><Name>Пользователи</Name>"
      "</Properties>\n<ChildObjects><Attribute uuid=\"4\"><Properties><Name>Пользователь</Name>"
      "</Properties></Attribute></ChildObjects>\n</TabularSection>\n<Attributes/>\n"
      "<Attribute uuid=\"5\"><Properties><Name>Users</Name></Properties></Attribute>\n"
      "</ChildObjects></Catalog></MetaDataObject>\n";
  EXPECT_EQ(joined(describedNames(kObject, DescriptionKind::Object)),
            "Владелец Пользователи Users");
  // Cut short, a description gives the names written so far.
  EXPECT_EQ(
      joined(describedNames("<Attribute name=\"А\"/><Attribute name=\"Б", DescriptionKind::Form)),
      "А");
}

}  // namespace
}  // namespace brenn::configuration
