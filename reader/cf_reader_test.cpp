// The whole read over generated containers: counts, calls, and the message of each failing step.
#include "reader/cf_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/text.h"
#include "tools/configuration.h"

namespace tarvik {
namespace {

using platform::Text;
using platform::utf16ToUtf8;

cfpack::Configuration demoConfiguration() {
  cfpack::Configuration configuration;
  configuration.metadataId = cfpack::makeId(1);
  configuration.modules = {{cfpack::makeId(10), u"ОбщегоНазначения"},
                           {cfpack::makeId(11), u"Печать"}};
  configuration.interfaces = {
      {cfpack::makeId(20), u"Основной", {{0, u"Сообщить"}, {1, u"Напечатать"}, {0, u"Открыть"}}},
      {cfpack::makeId(21), u"Пустой", {}}};
  return configuration;
}

std::string build(const cfpack::Configuration& configuration) {
  cfpack::CfWriter writer;
  cfpack::addConfiguration(writer, configuration);
  return writer.build().bytes;
}

TEST(CfReader, ReadsModulesInterfacesAndCalls) {
  const std::string bytes = build(demoConfiguration());
  MemorySource source(bytes);
  CfReader reader;
  ASSERT_TRUE(reader.read(source)) << utf16ToUtf8(reader.errorText());
  EXPECT_EQ(reader.moduleCount(), 2u);
  EXPECT_EQ(reader.interfaceCount(), 2u);
  ASSERT_EQ(reader.interfaceCalls().size(), 3u);
  EXPECT_EQ(reader.interfaceCalls()[0].callText, u"ОбщегоНазначения.Сообщить");
  EXPECT_EQ(reader.interfaceCalls()[1].callText, u"Печать.Напечатать");
  EXPECT_EQ(reader.interfaceCalls()[2].callText, u"ОбщегоНазначения.Открыть");
  EXPECT_EQ(reader.interfaceRefs()[1].name, u"Пустой");
}

}  // namespace
}  // namespace tarvik
