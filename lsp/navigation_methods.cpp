// Navigation methods: the protocol's parameters read, the index asked, its answers made the
// protocol's locations, symbols and items.
#include "lsp/navigation_methods.h"

#include <algorithm>
#include <map>

#include "configuration/answers/definition_hover.h"
#include "lsp/file_uri.h"
#include "lsp/json_text.h"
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

Json location(Session& session, int32_t module, const TextSpan& span) {
  return {{"uri", session.moduleUri(module)}, {"range", range(span, session.encoding)}};
}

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

/// The definition named at the request's position; a null reply.result where none is.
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

/// Appends the call hierarchy item of the definition; one of a module's start and end blocks
/// (definition -1) is the module itself.
void appendCallItem(std::string& out, Session& session, DefinitionRef ref) {
  const WorkspaceIndex& index = session.index();
  const auto& module = index.modules[ref.module];
  const std::string& moduleName = session.moduleName(ref.module);
  const bool whole = ref.definition < 0;
  const TextSpan start{};
  const DefinitionSummary* definition = whole ? nullptr : &module.definitions[ref.definition];
  out += "{\"name\":";
  appendJsonString(out, whole ? moduleName : platform::utf16ToUtf8(definition->name));
  out += ",\"kind\":";
  out += std::to_string(whole ? kModuleKind : definition->isFunction ? kFunctionKind : kMethodKind);
  if (!whole) {
    out += ",\"detail\":";
    appendJsonString(out, moduleName + parameterList(*definition));
  }
  out += ",\"uri\":\"" + session.moduleUri(ref.module) + "\",\"range\":";
  appendRange(out, whole ? start : index.places[ref.module].definitionExtents[ref.definition],
              session.encoding);
  out += ",\"selectionRange\":";
  appendRange(out, whole ? start : index.places[ref.module].definitionNames[ref.definition],
              session.encoding);
  out += ",\"data\":[" + std::to_string(ref.module) + "," + std::to_string(ref.definition) + "]}";
}

/// Appends the calls `calls` (indexes in xref.calls) grouped by `groupOf`, in the order each
/// group is first met, as the hierarchy's calls with `side` ("from" or "to") naming each group.
template <class GroupOf>
void appendCallGroups(std::string& out, Session& session, const std::vector<int32_t>& calls,
                      const char* side, GroupOf groupOf) {
  const WorkspaceIndex& index = session.index();
  std::map<std::pair<int32_t, int32_t>, size_t> groups;
  std::vector<std::pair<DefinitionRef, std::vector<int32_t>>> grouped;
  for (const int32_t at : calls) {
    const DefinitionRef group = groupOf(index.xref.calls[at]);
    const auto [slot, added] = groups.try_emplace({group.module, group.definition}, grouped.size());
    if (added)
      grouped.push_back({group, {}});
    grouped[slot->second].second.push_back(at);
  }
  // About what an item and a range take, so that a hub's answer grows its text a few times only.
  out.reserve(grouped.size() * 400 + calls.size() * 80);
  out += '[';
  for (size_t g = 0; g < grouped.size(); ++g) {
    out += g ? ",{\"" : "{\"";
    out += side;
    out += "\":";
    appendCallItem(out, session, grouped[g].first);
    out += ",\"fromRanges\":[";
    for (size_t r = 0; r < grouped[g].second.size(); ++r) {
      const auto& call = index.xref.calls[grouped[g].second[r]];
      if (r)
        out += ',';
      appendRange(out, index.places[call.module].calls[call.call], session.encoding);
    }
    out += "]}";
  }
  out += ']';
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

bool documentSymbol(Session& session, const Json& params, Reply& reply, RpcError& error) {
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
  reply.result = Json::array();
  const auto& extents = index.places[module].definitionExtents;
  for (size_t d = 0; d < extents.size(); ++d) {
    Json symbol = symbolOfDefinition(index, module, static_cast<int32_t>(d), session.encoding);
    int32_t innermost = -1;
    for (size_t r = 0; r < regions.size(); ++r) {
      if (regions[r].extent.start.line <= extents[d].start.line &&
          extents[d].start.line <= regions[r].extent.end.line)
        innermost = static_cast<int32_t>(r);
    }
    (innermost < 0 ? reply.result : regionSymbols[innermost]["children"])
        .push_back(std::move(symbol));
  }
  for (size_t r = regions.size(); r-- > 0;) {
    Json& parent =
        regions[r].parent < 0 ? reply.result : regionSymbols[regions[r].parent]["children"];
    parent.push_back(std::move(regionSymbols[r]));
  }
  // Children joined innermost first; the editor's outline reads them in the text's order.
  std::vector<Json*> lists{&reply.result};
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

bool workspaceSymbol(Session& session, const Json& params, Reply& reply, RpcError&) {
  const Json query = params.value("query", Json(""));
  const WorkspaceIndex& index = session.index();
  reply.result = Json::array();
  const auto found = brenn::configuration::matchingDefinitions(
      index, platform::utf8ToUtf16(query.is_string() ? query.get<std::string>() : ""),
      kWorkspaceSymbolLimit);
  for (const DefinitionRef ref : found) {
    const DefinitionSummary& summary = index.modules[ref.module].definitions[ref.definition];
    reply.result.push_back(
        {{"name", platform::utf16ToUtf8(summary.name)},
         {"kind", summary.isFunction ? kFunctionKind : kMethodKind},
         {"containerName", platform::utf16ToUtf8(index.modules[ref.module].identity.name())},
         {"location", location(session, ref.module,
                               index.places[ref.module].definitionNames[ref.definition])}});
  }
  return true;
}

bool definition(Session& session, const Json& params, Reply& reply, RpcError& error) {
  DefinitionRef named;
  bool found = false;
  if (!namedDefinition(session, params, named, found, error))
    return false;
  const WorkspaceIndex& index = session.index();
  reply.result = found ? location(session, named.module,
                                  index.places[named.module].definitionNames[named.definition])
                       : Json();
  return true;
}

bool references(Session& session, const Json& params, Reply& reply, RpcError& error) {
  DefinitionRef named;
  bool found = false;
  if (!namedDefinition(session, params, named, found, error))
    return false;
  const WorkspaceIndex& index = session.index();
  std::string& out = reply.resultText;
  out.reserve(found ? index.xref.callers[named.module][named.definition].size() * 200 : 2);
  out = "[";
  if (found && params.value("/context/includeDeclaration"_json_pointer, Json()) == true) {
    appendLocation(out, session.moduleUri(named.module),
                   index.places[named.module].definitionNames[named.definition], session.encoding);
  }
  const std::vector<int32_t> none;
  for (const int32_t at : found ? index.xref.callers[named.module][named.definition] : none) {
    const auto& call = index.xref.calls[at];
    if (out.size() > 1)
      out += ',';
    appendLocation(out, session.moduleUri(call.module), index.places[call.module].calls[call.call],
                   session.encoding);
  }
  out += ']';
  return true;
}

bool prepareCallHierarchy(Session& session, const Json& params, Reply& reply, RpcError& error) {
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
      reply.result = Json();
      return true;
    }
  }
  reply.resultText = "[";
  appendCallItem(reply.resultText, session, named.definition);
  reply.resultText += ']';
  return true;
}

bool incomingCalls(Session& session, const Json& params, Reply& reply, RpcError& error) {
  DefinitionRef target;
  if (!itemDefinition(session, params, target, error))
    return false;
  const WorkspaceIndex& index = session.index();
  const std::vector<int32_t> none;
  // The callers grouped by the definition they are written in.
  appendCallGroups(
      reply.resultText, session,
      target.definition < 0 ? none : index.xref.callers[target.module][target.definition], "from",
      [&](const brenn::configuration::ResolvedCall& call) {
        return DefinitionRef{call.module, index.modules[call.module].calls[call.call].definition};
      });
  return true;
}

bool outgoingCalls(Session& session, const Json& params, Reply& reply, RpcError& error) {
  DefinitionRef source;
  if (!itemDefinition(session, params, source, error))
    return false;
  appendCallGroups(reply.resultText, session,
                   brenn::configuration::callsReachingOut(session.index(), source), "to",
                   [](const brenn::configuration::ResolvedCall& call) { return call.target; });
  return true;
}

bool hover(Session& session, const Json& params, Reply& reply, RpcError& error) {
  DefinitionRef named;
  bool found = false;
  if (!namedDefinition(session, params, named, found, error))
    return false;
  reply.result = Json();
  if (!found)
    return true;
  const auto& module = session.index().modules[named.module];
  std::string bytes;
  platform::ErrorText failure;
  if (!platform::readFileContents(platform::pathFromBytes(module.file), bytes, failure)) {
    error = {ErrorCode::InternalError, module.file + ": " + platform::utf16ToUtf8(failure.text())};
    return false;
  }
  reply.result = {
      {"contents",
       {{"kind", "markdown"},
        {"value", brenn::configuration::definitionHover(module, named.definition, bytes)}}}};
  return true;
}

}  // namespace lsp
