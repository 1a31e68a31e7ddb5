// Placeholder until the loader lands.
#include "analyzer/module_text.h"

namespace brenn {

bool ModuleText::load(TextView) { return false; }
bool ModuleText::nextLine() { return false; }

}  // namespace brenn
