// The places' bytes: the places of a module come back whole, and bytes cut short, lengthened or
// pointing a region at a later parent are refused.
#include "configuration/answers/module_places_format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "configuration/analysis/test_configuration.h"

namespace brenn::configuration {
namespace {

// Checks the encoding by a round trip and by feeding the decoder damaged bytes. placesOfText runs
// a real analysis over module text, and the dumpOf overloads turn the outcome into a string, so
// that two ModulePlaces compare as text and a failure prints the spans that differ. The refusal
// test looks at the decoder's answer alone, since the places are unspecified after a refusal.
std::string dumpOf(const lsp::TextSpan& span) {
  std::ostringstream out;
  out << span.start.line << ":" << span.start.utf16 << "/" << span.start.utf8 << "-"
      << span.end.line << ":" << span.end.utf16 << "/" << span.end.utf8;
  return out.str();
}

std::string dumpOf(const ModulePlaces& places) {
  std::string dump;
  // The label and the line end bound each list, so a span that slips from one list into the next
  // changes the dump.
  const auto spans = [&](const char* what, const std::vector<lsp::TextSpan>& list) {
    dump += what;
    for (const lsp::TextSpan& span : list)
      dump += " " + dumpOf(span);
    dump += "\n";
  };
  spans("names", places.definitionNames);
  spans("extents", places.definitionExtents);
  spans("calls", places.calls);
  for (const RegionPlace& region : places.regions)
    dump += "region " + platform::utf16ToUtf8(region.name) + " " + dumpOf(region.extent) + " " +
            dumpOf(region.nameSpan) + " in " + std::to_string(region.parent) + "\n";
  spans("warnings", places.warnings);
  return dump + "error " + dumpOf(places.error) + "\n";
}

// A module with nested regions, calls, warnings kept, and one that fails.
ModulePlaces placesOfText(const std::string& text) {
  AnalysisSettings settings;
  settings.keepWarnings = true;
  const std::string path = "CommonModules/Склад/Ext/Module.brn";
  const ModuleSummary summary =
      analyseModuleBytes(path, identifyModule(platform::utf8ToUtf16(path)), text, settings);
  return placesOf(text, summary);
}

// Cyrillic makes the two counts of a position differ: "#Область " is 9 UTF-16 units but 16 UTF-8
// bytes, so mixed-up columns would show.
const std::string kModule =
    "\xEF\xBB\xBF#Область Программный\r\n#Область Внутренний\r\nПроцедура Списать(Документ) "
    "Экспорт\r\n  Сообщить(\"Готово\"); Провести(Документ);\r\nКонецПроцедуры\r\n#КонецОбласти\r\n"
    "#КонецОбласти\r\n";

TEST(ModulePlacesFormat, PlacesComeBackWhole) {
  // The second text stops inside an open condition and procedure, which gives the error place
  // something to hold.
  for (const std::string& text : {kModule, std::string("Процедура А()\n  Если Истина Тогда\n")}) {
    const ModulePlaces places = placesOfText(text);
    ModulePlaces back;
    ASSERT_TRUE(decodePlaces(encodePlaces(places), back));
    EXPECT_EQ(dumpOf(back), dumpOf(places));
  }
}

TEST(ModulePlacesFormat, OtherBytesAreRefused) {
  const ModulePlaces places = placesOfText(kModule);
  ASSERT_EQ(places.regions.size(), 2u);
  const std::string bytes = encodePlaces(places);
  ModulePlaces back;
  // Tries each proper prefix, from no bytes at all to one byte short.
  for (size_t length = 0; length < bytes.size(); ++length)
    ASSERT_FALSE(decodePlaces(bytes.substr(0, length), back)) << length;
  EXPECT_FALSE(decodePlaces(bytes + "x", back));
  ModulePlaces laterParent = places;
  // Index 1 exists among the two regions, so a check of the range alone would let it through.
  laterParent.regions[0].parent = 1;
  EXPECT_FALSE(decodePlaces(encodePlaces(laterParent), back));
}

}  // namespace
}  // namespace brenn::configuration
