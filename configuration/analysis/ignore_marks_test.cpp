// Tests of the ignore marks found in module texts.
#include "configuration/analysis/ignore_marks.h"

#include <gtest/gtest.h>

namespace brenn::configuration {
namespace {

std::string dump(const std::vector<IgnoreMark>& marks) {
  std::string out;
  for (const IgnoreMark& mark : marks)
    out += std::to_string(mark.line) + ":" + platform::utf16ToUtf8(mark.rule) + " ";
  return out;
}

TEST(IgnoreMarks, FindsTheRulesOfMarksInComments) {
  struct Case {
    const char16_t* text;
    const char* marks;
  } cases[] = {
      {u"А = 1; // brenn: ignore unresolved-call\r\n", "1:unresolved-call "},
      {u"\r\n\r\n// brenn: ignore not-exported, argument-count\r\nБ();",
       "3:not-exported 3:argument-count "},
      {u"// brenn: ignore a b\n//brenn:ignore c\n", "1:a 1:b 2:c "},
      // Not marks: in a string, without the ignore word, without a rule.
      {u"А = \"// brenn: ignore x\";\n", ""},
      {u"А = 1; brenn: ignore x\n", ""},
      {u"// brenn: skip x\n// brenn: ignore\n", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dump(ignoreMarksIn(c.text)), c.marks) << platform::utf16ToUtf8(c.text);
}

}  // namespace
}  // namespace brenn::configuration
