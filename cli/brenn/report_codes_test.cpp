// Tests of the words the readable report and --help give the codes.
#include "cli/brenn/report_codes.h"

#include <gtest/gtest.h>

namespace brenn::cli {
namespace {

// The line of --help that names a code, as the readable report names it.
std::string helpLine(int32_t code, const std::string& name) {
  std::string number = std::to_string(code);
  number.resize(4, ' ');
  return "    " + number + name + "\n";
}

TEST(ReportCodes, HelpNamesEveryCodeAsTheReportDoes) {
  const std::string help = reportCodesHelp();
  for (int32_t type = 0; type <= 5; ++type)
    EXPECT_NE(help.find(helpLine(type, callTypeName(type))), help.npos) << "type " << type;
  for (int32_t bit = 0; bit < 5; ++bit)
    EXPECT_NE(help.find(helpLine(1 << bit, contextNames(1 << bit))), help.npos) << "bit " << bit;
  for (int32_t code = 0; code <= 5; ++code)
    EXPECT_NE(help.find(helpLine(code, directiveName(code))), help.npos) << "directive " << code;
}

TEST(ReportCodes, CodesBeyondTheTablesReadAsTheirNumbers) {
  EXPECT_EQ(callTypeName(6), "6");
  EXPECT_EQ(callTypeName(-1), "-1");
  EXPECT_EQ(directiveName(6), "6");
  EXPECT_EQ(directiveName(-1), "-1");
}

TEST(ReportCodes, ContextMasksNameTheirBitsInOrder) {
  const struct {
    int32_t mask;
    const char* names;
  } masks[] = {
      {0, "none"},
      {3, "client, server"},
      {21, "client, client and server, client and external connection"},
      {8, "external connection"},
      {31, "all contexts"},
  };
  for (const auto& m : masks)
    EXPECT_EQ(contextNames(m.mask), m.names) << m.mask;
}

}  // namespace
}  // namespace brenn::cli
