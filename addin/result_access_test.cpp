// Tests of reading results back: neutral values before any module, selections and limits.
#include "addin/result_access.h"

#include <gtest/gtest.h>

#include <climits>

namespace brenn::addin {
namespace {

const int32_t kAnyIndex[] = {0, 1, -1, 99, INT32_MAX, INT32_MIN};

TEST(ResultAccessTest, WithoutAModelEverythingIsNeutral) {
  ModuleAnalyzer analyzer;
  ResultAccess access(analyzer);
  EXPECT_EQ(access.moduleMD5(), u"");
  EXPECT_EQ(access.stringsCount() + access.functionsCount() + access.callsCount() +
                access.warningsCount(),
            0);
  for (int32_t index : kAnyIndex) {
    EXPECT_FALSE(access.getStringInfo(index)) << index;
    EXPECT_FALSE(access.getFunctionInfo(index)) << index;
    EXPECT_FALSE(access.getCallInfo(index)) << index;
    EXPECT_EQ(access.warning(index), u"") << index;
    EXPECT_EQ(access.functionParametrName(index), u"") << index;
    EXPECT_EQ(access.functionParametrDefaultValue(index), u"") << index;
    EXPECT_FALSE(access.functionParametrByValue(index)) << index;
    EXPECT_EQ(access.callParametr(index), u"") << index;
  }
  for (bool ofStart : {true, false}) {
    EXPECT_FALSE(access.blockExists(ofStart));
    EXPECT_EQ(access.blockLexemStart(ofStart) + access.blockLexemFinish(ofStart) +
                  access.blockLineStart(ofStart) + access.blockLineFinish(ofStart),
              0);
    EXPECT_EQ(access.blockMD5(ofStart), u"");
  }
  EXPECT_EQ(access.stringValue() + access.functionName() + access.functionMD5() + access.callName(),
            u"");
  EXPECT_EQ(access.stringLexem() + access.stringLine() + access.functionDirectiv82() +
                access.functionFlags() + access.functionLexemStart() +
                access.functionLexemDeclarationFinish() + access.functionLexemFinish() +
                access.functionLineStart() + access.functionLineDeclarationFinish() +
                access.functionLineFinish() + access.functionParameters() + access.callType() +
                access.callCycle() + access.callLexem() + access.callLine() +
                access.callParameters(),
            0);
  EXPECT_FALSE(access.functionItsFunction() || access.functionItsExport() ||
               access.callNeedResult() || access.callAsFunction());
}

}  // namespace
}  // namespace brenn::addin
