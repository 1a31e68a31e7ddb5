// The call finder: searched functions, own and global procedures, common-module procedures
// and metadata manager references, with loop depth, parameters and use of the value.
#pragma once

namespace brenn {

class ModuleModel;

/// Scans every lexem once; false when an argument list cannot be closed, with the message
/// in the model's `errorText`. Calls recorded before the error stay in the model.
bool findCalls(ModuleModel& model);

}  // namespace brenn
