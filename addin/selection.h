// The records the host selected with GetStringInfo, GetFunctionInfo and GetCallInfo, kept by the
// add-in beside its analyzer: a new model clears them.
#pragma once

#include <cstdint>

namespace brenn::addin {

struct Selection {
  /// Indexes into the model the selections were made in; -1 is none.
  int32_t string = -1;
  int32_t function = -1;
  int32_t call = -1;
  /// The analyzer's modelsCreated() when they were made: a later model has none of them.
  int32_t model = 0;
};

}  // namespace brenn::addin
