// Placeholder until the preprocessor lands.
#include "analyzer/preprocessor.h"

namespace brenn {

ContextSet ContextSet::ofMask(int32_t) { return {}; }
ContextSet ContextSet::ofSelection(int32_t) { return {}; }
int32_t ContextSet::mask() const { return 0; }
ContextSet ContextSet::intersection(const ContextSet&) const { return {}; }
ContextSet ContextSet::unionWith(const ContextSet&) const { return {}; }
ContextSet ContextSet::complement() const { return {}; }
bool ContextSet::empty() const { return true; }

PreprocessorEvaluator::PreprocessorEvaluator() { reset(0); }
void PreprocessorEvaluator::reset(int32_t) {
  conditions_.assign(1, {});
  taken_.assign(1, {});
  effective_.assign(1, {});
  kinds_.assign(1, 1);
  depth_ = 0;
}
bool PreprocessorEvaluator::processLine(TextView) { return true; }
const ContextSet& PreprocessorEvaluator::currentEffectiveSet() const { return effective_[depth_]; }
bool PreprocessorEvaluator::finish() { return true; }

void runPreprocessorPass(ModuleModel&, PreprocessorEvaluator&, int32_t) {}

}  // namespace brenn
