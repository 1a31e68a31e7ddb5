// The method table.
#include "lsp/method_table.h"

#include <array>

#include "lsp/document_methods.h"
#include "lsp/lifecycle_methods.h"
#include "lsp/navigation_methods.h"

namespace lsp {
namespace {

// Maps each method name to its handler, so that findMethod can turn a message's name into a row. A
// row fills either the request or the notification column and leaves the other null; only
// initialize and exit may come before initialize. The array's size is written out: a further row
// needs it raised, and a removed one needs it lowered, or an empty-named row without handlers
// remains.
constexpr std::array<Method, 17> kMethods{{
    {"initialize", initialize, nullptr, true},
    {"initialized", nullptr, initialized, false},
    {"shutdown", shutdown, nullptr, false},
    {"exit", nullptr, exitServer, true},
    {"textDocument/documentSymbol", documentSymbol, nullptr, false},
    {"workspace/symbol", workspaceSymbol, nullptr, false},
    {"textDocument/definition", definition, nullptr, false},
    {"textDocument/references", references, nullptr, false},
    {"textDocument/prepareCallHierarchy", prepareCallHierarchy, nullptr, false},
    {"callHierarchy/incomingCalls", incomingCalls, nullptr, false},
    {"callHierarchy/outgoingCalls", outgoingCalls, nullptr, false},
    {"textDocument/hover", hover, nullptr, false},
    {"textDocument/didOpen", nullptr, didOpen, false},
    {"textDocument/didChange", nullptr, didChange, false},
    {"textDocument/didClose", nullptr, didClose, false},
    {"textDocument/didSave", nullptr, rescanWorkspace, false},
    {"workspace/didChangeWatchedFiles", nullptr, rescanWorkspace, false},
}};

}  // namespace

// Compares whole names, case included. The pointer leads into the static table, so callers may
// keep it and never free it.
const Method* findMethod(std::string_view name) {
  for (const Method& method : kMethods) {
    if (method.name == name)
      return &method;
  }
  return nullptr;
}

}  // namespace lsp
