// The 52 members as the host's developers know them, written out by hand so that the tests
// of the host's route and of the automation route check the library against one list.
#pragma once

#include <windows.h>

namespace brenn::addin::com::test {

struct MemberCase {
  const wchar_t* english;
  const wchar_t* russian;
  LONG params;
  /// VT_EMPTY for the procedures.
  VARTYPE result;
};

constexpr LONG kMemberCount = 52;

/// The members in the order of their numbers.
extern const MemberCase kMembers[kMemberCount];

}  // namespace brenn::addin::com::test
