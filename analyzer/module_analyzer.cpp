// Placeholder until the pipeline lands.
#include "analyzer/module_analyzer.h"

namespace brenn {

bool ModuleAnalyzer::parseFile(TextView, int32_t, bool) { return false; }
void ModuleAnalyzer::set82() { is82_ = true; }
bool ModuleAnalyzer::enableDebugMode(TextView) { return false; }
DigestText ModuleAnalyzer::moduleMD5() const { return {}; }
const DigestText& ModuleAnalyzer::stringMD5(TextView) { return stringDigest_; }
void ModuleAnalyzer::addNameCommonModule(TextView) {}
void ModuleAnalyzer::addNameSearchFunction(TextView) {}
void ModuleAnalyzer::addFunctionsToGlobal() {}

}  // namespace brenn
