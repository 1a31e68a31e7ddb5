// Navigation methods: the protocol's parameters read, the index asked, its answers made the
// protocol's locations, symbols and items.
#include "lsp/navigation_methods.h"

#include <algorithm>
#include <map>

#include "configuration/answers/definition_hover.h"
#include "lsp/file_uri.h"
#include "lsp/protocol_values.h"
#include "lsp/session.h"
#include "platform/file_contents.h"

namespace lsp {
namespace {

using brenn::configuration::DefinitionRef;
using brenn::configuration::DefinitionSummary;
using brenn::configuration::WorkspaceIndex;

constexpr size_t kWorkspaceSymbolLimit = 200;
/// The protocol's SymbolKind values the answers use.
constexpr int kNamespaceKind = 3;
constexpr int kMethodKind = 6;
constexpr int kFunctionKind = 12;
constexpr int kModuleKind = 2;

std::string parameterList(const DefinitionSummary& definition) {
  std::string list = "(";
  for (size_t i = 0; i < definition.parameters.size(); ++i)
    list += (i ? ", " : "") + platform::utf16ToUtf8(definition.parameters[i]);
  return list + ")";
}

/// The module of the document the parameters name; false with InvalidParams for one the
/// workspace does not hold.
bool documentModule(Session& session, const Json& params, int32_t& module, RpcError& error) {
  const Json uri = params.value("/textDocument/uri"_json_pointer, Json());
  std::string path;
  if (!uri.is_string() || !pathOfUri(uri.get<std::string>(), path)) {
    error = {ErrorCode::InvalidParams, "the parameters name no file: document"};
    return false;
  }
  module = brenn::configuration::moduleOfPath(session.index(), path);
  if (module < 0) {
    error = {ErrorCode::InvalidParams, "the document is not a module of the workspace: " + path};
    return false;
  }
  return true;
}

bool documentPosition(Session& session, const Json& params, int32_t& module, int32_t& line,
                      int32_t& column, RpcError& error) {
  if (!documentModule(session, params, module, error))
    return false;
  const Json place = params.value("position", Json());
  if (!place.is_object() || !place.value("line", Json()).is_number_integer() ||
      !place.value("character", Json()).is_number_integer()) {
    error = {ErrorCode::InvalidParams, "the parameters give no position"};
    return false;
  }
  line = place["line"].get<int32_t>();
  column = place["character"].get<int32_t>();
  return true;
}

/// The definition named at the request's position; a null result where none is.
bool namedDefinition(Session& session, const Json& params, DefinitionRef& named, bool& found,
                     RpcError& error) {
  int32_t module = 0, line = 0, column = 0;
  if (!documentPosition(session, params, module, line, column, error))
    return false;
  brenn::configuration::NamedDefinition at;
  found = brenn::configuration::definitionNamedAt(session.index(), module, line, column,
                                                  session.encoding, at);
  named = at.definition;
  return true;
}

Json callItem(const WorkspaceIndex& index, DefinitionRef ref, PositionEncoding encoding) {
  const auto& module = index.modules[ref.module];
  const auto& places = index.places[ref.module];
  if (ref.definition < 0) {
    // Calls in the module's start and end blocks come from the module itself.
    const TextSpan start{};
    return {{"name", platform::utf16ToUtf8(module.identity.name())},
            {"kind", kModuleKind},
            {"uri", moduleUri(index, ref.module)},
            {"range", range(start, encoding)},
            {"selectionRange", range(start, encoding)},
            {"data", {ref.module, ref.definition}}};
  }
  const DefinitionSummary& definition = module.definitions[ref.definition];
  return {{"name", platform::utf16ToUtf8(definition.name)},
          {"kind", definition.isFunction ? kFunctionKind : kMethodKind},
          {"detail", platform::utf16ToUtf8(module.identity.name()) + parameterList(definition)},
          {"uri", moduleUri(index, ref.module)},
          {"range", range(places.definitionExtents[ref.definition], encoding)},
          {"selectionRange", range(places.definitionNames[ref.definition], encoding)},
          {"data", {ref.module, ref.definition}}};
}

/// The definition an item of the call hierarchy stands for, from the data its answer gave it.
bool itemDefinition(Session& session, const Json& params, DefinitionRef& ref, RpcError& error) {
  const Json data = params.value("/item/data"_json_pointer, Json());
  const WorkspaceIndex& index = session.index();
  if (data.is_array() && data.size() == 2 && data[0].is_number_integer() &&
      data[1].is_number_integer()) {
    ref = {data[0].get<int32_t>(), data[1].get<int32_t>()};
    if (ref.module >= 0 && static_cast<size_t>(ref.module) < index.modules.size() &&
        ref.definition >= -1 &&
        ref.definition < static_cast<int32_t>(index.modules[ref.module].definitions.size()))
      return true;
  }
  error = {ErrorCode::InvalidParams, "the item is none the server gave"};
  return false;
}

Json symbolOfDefinition(const WorkspaceIndex& index, int32_t module, int32_t definition,
                        PositionEncoding encoding) {
  const DefinitionSummary& summary = index.modules[module].definitions[definition];
  return {{"name", platform::utf16ToUtf8(summary.name)},
          {"detail", parameterList(summary)},
          {"kind", summary.isFunction ? kFunctionKind : kMethodKind},
          {"range", range(index.places[module].definitionExtents[definition], encoding)},
          {"selectionRange", range(index.places[module].definitionNames[definition], encoding)}};
}

}  // namespace

bool documentSymbol(Session& session, const Json& params, Json& result, RpcError& error) {
  int32_t module = 0;
  if (!documentModule(session, params, module, error))
    return false;
  const WorkspaceIndex& index = session.index();
  const auto& regions = index.places[module].regions;
  // Each region's symbol holds its subregions and definitions; they are made innermost first,
  // so that a region's children are complete when it joins its parent.
  std::vector<Json> regionSymbols;
  for (const auto& region : regions) {
    regionSymbols.push_back({{"name", platform::utf16ToUtf8(region.name)},
                             {"kind", kNamespaceKind},
                             {"range", range(region.extent, session.encoding)},
                             {"selectionRange", range(region.nameSpan, session.encoding)},
                             {"children", Json::array()}});
  }
  result = Json::array();
  const auto& extents = index.places[module].definitionExtents;
  for (size_t d = 0; d < extents.size(); ++d) {
    Json symbol = symbolOfDefinition(index, module, static_cast<int32_t>(d), session.encoding);
    int32_t innermost = -1;
    for (size_t r = 0; r < regions.size(); ++r) {
      if (regions[r].extent.start.line <= extents[d].start.line &&
          extents[d].start.line <= regions[r].extent.end.line)
        innermost = static_cast<int32_t>(r);
    }
    (innermost < 0 ? result : regionSymbols[innermost]["children"]).push_back(std::move(symbol));
  }
  for (size_t r = regions.size(); r-- > 0;) {
    Json& parent = regions[r].parent < 0 ? result : regionSymbols[regions[r].parent]["children"];
    parent.push_back(std::move(regionSymbols[r]));
  }
  // Children joined innermost first; the editor's outline reads them in the text's order.
  std::vector<Json*> lists{&result};
  while (!lists.empty()) {
    Json* list = lists.back();
    lists.pop_back();
    std::stable_sort(list->begin(), list->end(), [](const Json& a, const Json& b) {
      return a["range"]["start"]["line"].get<int32_t>() <
             b["range"]["start"]["line"].get<int32_t>();
    });
    for (Json& symbol : *list) {
      if (symbol.contains("children"))
        lists.push_back(&symbol["children"]);
    }
  }
  return true;
}

bool workspaceSymbol(Session& session, const Json& params, Json& result, RpcError&) {
  const Json query = params.value("query", Json(""));
  const WorkspaceIndex& index = session.index();
  result = Json::array();
  const auto found = brenn::configuration::matchingDefinitions(
      index, platform::utf8ToUtf16(query.is_string() ? query.get<std::string>() : ""),
      kWorkspaceSymbolLimit);
  for (const DefinitionRef ref : found) {
    const DefinitionSummary& summary = index.modules[ref.module].definitions[ref.definition];
    result.push_back(
        {{"name", platform::utf16ToUtf8(summary.name)},
         {"kind", summary.isFunction ? kFunctionKind : kMethodKind},
         {"containerName", platform::utf16ToUtf8(index.modules[ref.module].identity.name())},
         {"location",
          location(index, ref.module, index.places[ref.module].definitionNames[ref.definition],
                   session.encoding)}});
  }
  return true;
}

bool definition(Session& session, const Json& params, Json& result, RpcError& error) {
  DefinitionRef named;
  bool found = false;
  if (!namedDefinition(session, params, named, found, error))
    return false;
  const WorkspaceIndex& index = session.index();
  result = found ? location(index, named.module,
                            index.places[named.module].definitionNames[named.definition],
                            session.encoding)
                 : Json();
  return true;
}

bool references(Session& session, const Json& params, Json& result, RpcError& error) {
  DefinitionRef named;
  bool found = false;
  if (!namedDefinition(session, params, named, found, error))
    return false;
  const WorkspaceIndex& index = session.index();
  result = Json::array();
  if (!found)
    return true;
  if (params.value("/context/includeDeclaration"_json_pointer, Json()) == true) {
    result.push_back(location(index, named.module,
                              index.places[named.module].definitionNames[named.definition],
                              session.encoding));
  }
  for (const int32_t at : index.xref.callers[named.module][named.definition]) {
    const auto& call = index.xref.calls[at];
    result.push_back(
        location(index, call.module, index.places[call.module].calls[call.call], session.encoding));
  }
  return true;
}

bool prepareCallHierarchy(Session& session, const Json& params, Json& result, RpcError& error) {
  int32_t module = 0, line = 0, column = 0;
  if (!documentPosition(session, params, module, line, column, error))
    return false;
  const WorkspaceIndex& index = session.index();
  brenn::configuration::NamedDefinition named;
  if (!brenn::configuration::definitionNamedAt(index, module, line, column, session.encoding,
                                               named)) {
    // Anywhere else in a definition's lines stands for the definition itself.
    named.definition = {module, brenn::configuration::definitionHolding(index, module, line)};
    if (named.definition.definition < 0) {
      result = Json();
      return true;
    }
  }
  result = Json::array({callItem(index, named.definition, session.encoding)});
  return true;
}

bool incomingCalls(Session& session, const Json& params, Json& result, RpcError& error) {
  DefinitionRef target;
  if (!itemDefinition(session, params, target, error))
    return false;
  const WorkspaceIndex& index = session.index();
  result = Json::array();
  if (target.definition < 0)
    return true;
  // The callers grouped by the definition they are written in, in the order first met.
  std::map<std::pair<int32_t, int32_t>, size_t> groups;
  for (const int32_t at : index.xref.callers[target.module][target.definition]) {
    const auto& call = index.xref.calls[at];
    const DefinitionRef from{call.module, index.modules[call.module].calls[call.call].definition};
    const auto [group, added] = groups.try_emplace({from.module, from.definition}, result.size());
    if (added)
      result.push_back(
          {{"from", callItem(index, from, session.encoding)}, {"fromRanges", Json::array()}});
    result[group->second]["fromRanges"].push_back(
        range(index.places[call.module].calls[call.call], session.encoding));
  }
  return true;
}

bool outgoingCalls(Session& session, const Json& params, Json& result, RpcError& error) {
  DefinitionRef source;
  if (!itemDefinition(session, params, source, error))
    return false;
  const WorkspaceIndex& index = session.index();
  result = Json::array();
  std::map<std::pair<int32_t, int32_t>, size_t> groups;
  for (const int32_t at : brenn::configuration::callsReachingOut(index, source)) {
    const auto& call = index.xref.calls[at];
    const auto [group, added] =
        groups.try_emplace({call.target.module, call.target.definition}, result.size());
    if (added)
      result.push_back(
          {{"to", callItem(index, call.target, session.encoding)}, {"fromRanges", Json::array()}});
    result[group->second]["fromRanges"].push_back(
        range(index.places[call.module].calls[call.call], session.encoding));
  }
  return true;
}

bool hover(Session& session, const Json& params, Json& result, RpcError& error) {
  DefinitionRef named;
  bool found = false;
  if (!namedDefinition(session, params, named, found, error))
    return false;
  result = Json();
  if (!found)
    return true;
  const auto& module = session.index().modules[named.module];
  std::string bytes;
  platform::ErrorText failure;
  if (!platform::readFileContents(platform::pathFromBytes(module.file), bytes, failure)) {
    error = {ErrorCode::InternalError, module.file + ": " + platform::utf16ToUtf8(failure.text())};
    return false;
  }
  result = {{"contents",
             {{"kind", "markdown"},
              {"value", brenn::configuration::definitionHover(module, named.definition, bytes)}}}};
  return true;
}

}  // namespace lsp
