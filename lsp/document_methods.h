// The notifications that keep the index true while the user edits: documents opened, changed and
// closed in the editor, saved, and files changed outside it (a checkout of another branch).
#pragma once

#include "lsp/method_table.h"

namespace lsp {

/// The opened text is taken in place of the file's.
void didOpen(Session& session, const Json& params);
/// Each change, a range replaced or the whole text, applied in order, then the text analysed.
void didChange(Session& session, const Json& params);
/// The file's text is taken again.
void didClose(Session& session, const Json& params);
/// didSave and workspace/didChangeWatchedFiles: the workspace scanned again, the modules whose
/// bytes changed analysed, the others read back from the cache.
void rescanWorkspace(Session& session, const Json& params);

}  // namespace lsp
