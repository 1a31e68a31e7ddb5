// Placeholder until the name lists land.
#include "analyzer/name_list.h"

namespace brenn {

void NameList::add(TextView name) { entries_.push_back({Text(name), Text(name)}); }
bool NameList::contains(TextView) const { return false; }
void NameList::clear() { entries_.clear(); }

}  // namespace brenn
