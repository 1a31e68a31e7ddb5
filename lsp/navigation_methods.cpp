// Navigation methods: the protocol's parameters read, the index asked, its answers made the
// protocol's locations, symbols and items.
#include "lsp/navigation_methods.h"

#include <algorithm>
#include <unordered_map>

#include "configuration/answers/definition_hover.h"
#include "lsp/file_uri.h"
#include "lsp/json_text.h"
#include "lsp/protocol_values.h"
#include "lsp/session.h"
#include "platform/file_contents.h"
#include "platform/parallel_for.h"
#include "platform/parallel_runner.h"

namespace lsp {
namespace {

using brenn::configuration::DefinitionRef;
using brenn::configuration::DefinitionSummary;
using brenn::configuration::WorkspaceIndex;

constexpr size_t kWorkspaceSymbolLimit = 200;
/// The elements of a list answer made together: one thread's share of a hub's answer, and one
/// $/progress of a partial result.
constexpr size_t kPieceElements = 1024;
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

/// Writes the call hierarchy item of the definition; one of a module's start and end blocks
/// (definition -1) is the module itself.
void writeCallItem(JsonText& out, const WorkspaceIndex& index, const Session& session,
                   DefinitionRef ref) {
  const std::string& moduleName = session.moduleName(ref.module);
  const bool whole = ref.definition < 0;
  const TextSpan start{};
  const DefinitionSummary* definition =
      whole ? nullptr : &index.modules[ref.module].definitions[ref.definition];
  out.raw("{\"name\":\"");
  if (whole)
    out.escaped(moduleName);
  else
    out.escaped(platform::TextView(definition->name));
  out.raw("\",\"kind\":")
      .number(whole                    ? kModuleKind
              : definition->isFunction ? kFunctionKind
                                       : kMethodKind);
  if (!whole) {
    out.raw(",\"detail\":\"").escaped(moduleName).raw("(");
    for (size_t i = 0; i < definition->parameters.size(); ++i) {
      if (i)
        out.raw(", ");
      out.escaped(platform::TextView(definition->parameters[i]));
    }
    out.raw(")\"");
  }
  out.raw(",\"uri\":\"").raw(session.moduleUri(ref.module)).raw("\",\"range\":");
  out.range(whole ? start : index.places[ref.module].definitionExtents[ref.definition],
            session.encoding);
  out.raw(",\"selectionRange\":");
  out.range(whole ? start : index.places[ref.module].definitionNames[ref.definition],
            session.encoding);
  out.raw(",\"data\":[").number(ref.module).raw(",").number(ref.definition).raw("]}");
}

/// Makes a list answer in the pieces whose elements start at `starts` (ascending, the last the
/// end of the elements), `write(out, first, end)` appending the elements [first, end) of one
/// piece to `out`, comma-separated, and reply.pieceMade told of it. The pieces of a hub's answer
/// are made on several threads at once; `write` must share nothing mutable.
template <class Write>
void writePieces(const Session& session, const std::vector<size_t>& starts, Reply& reply,
                 const Write& write) {
  reply.listed = true;
  reply.pieces.resize(starts.size() - 1);
  const unsigned jobs = session.settings.jobs ? session.settings.jobs : platform::defaultJobs();
  platform::forEachIndex(reply.pieces.size(), jobs, [&](size_t piece) {
    write(reply.pieces[piece], starts[piece], starts[piece + 1]);
    if (reply.pieceMade)
      reply.pieceMade(piece);
  });
}

/// The starts of `count` elements' pieces of kPieceElements, and the end.
std::vector<size_t> evenPieces(size_t count) {
  std::vector<size_t> starts;
  for (size_t first = 0; first < count; first += kPieceElements)
    starts.push_back(first);
  starts.push_back(count);
  return starts;
}

/// Calls (indexes in xref.calls) grouped, each group's calls in their order, the groups in the
/// order their first calls are met.
struct CallGroups {
  std::vector<DefinitionRef> groups;
  /// The calls of group g are calls[starts[g]] up to calls[starts[g + 1]].
  std::vector<size_t> starts;
  std::vector<int32_t> calls;
};

/// The `count` calls from `calls` on grouped by `groupOf`. Consecutive calls mostly share their
/// group (a definition's calls stand together), so the table of groups is asked once a run.
template <class GroupOf>
CallGroups groupCalls(const WorkspaceIndex& index, const int32_t* calls, size_t count,
                      GroupOf groupOf) {
  const auto key = [](DefinitionRef ref) {
    return static_cast<uint64_t>(static_cast<uint32_t>(ref.module)) << 32 |
           static_cast<uint32_t>(ref.definition);
  };
  CallGroups grouped;
  std::vector<size_t> sizes;
  std::vector<int32_t> groupOfCall(count);
  std::unordered_map<uint64_t, int32_t> slots;
  for (size_t i = 0; i < count; ++i) {
    const DefinitionRef group = groupOf(index.xref.calls[calls[i]]);
    if (i > 0 && key(group) == key(grouped.groups[groupOfCall[i - 1]])) {
      groupOfCall[i] = groupOfCall[i - 1];
    } else {
      const auto [slot, added] =
          slots.try_emplace(key(group), static_cast<int32_t>(grouped.groups.size()));
      if (added) {
        grouped.groups.push_back(group);
        sizes.push_back(0);
      }
      groupOfCall[i] = slot->second;
    }
    ++sizes[groupOfCall[i]];
  }
  // Each group's calls together, as a counting sort puts them.
  grouped.starts.resize(grouped.groups.size() + 1);
  for (size_t g = 0; g < sizes.size(); ++g)
    grouped.starts[g + 1] = grouped.starts[g] + sizes[g];
  grouped.calls.resize(count);
  std::vector<size_t> filled(grouped.starts.begin(), grouped.starts.end() - 1);
  for (size_t i = 0; i < count; ++i)
    grouped.calls[filled[groupOfCall[i]]++] = calls[i];
  return grouped;
}

/// Appends to `out` the hierarchy's calls of `grouped`, with `side` ("from" or "to") naming
/// each group.
void appendCallGroups(std::string& out, const WorkspaceIndex& index, const Session& session,
                      const CallGroups& grouped, std::string_view side) {
  // About what an item and a range take, so that the text grows a few times only.
  JsonText json(out, grouped.groups.size() * 600 + grouped.calls.size() * 80);
  for (size_t g = 0; g < grouped.groups.size(); ++g) {
    json.raw(g ? ",{\"" : "{\"").raw(side).raw("\":");
    writeCallItem(json, index, session, grouped.groups[g]);
    json.raw(",\"fromRanges\":[");
    for (size_t c = grouped.starts[g]; c < grouped.starts[g + 1]; ++c) {
      const auto& call = index.xref.calls[grouped.calls[c]];
      if (c > grouped.starts[g])
        json.raw(",");
      json.range(index.places[call.module].calls[call.call], session.encoding);
    }
    json.raw("]}");
  }
}

/// Makes the hierarchy's calls of `calls` (indexes in xref.calls) grouped by `groupOf`, as
/// groupCalls groups them. A piece starts only where the calls' module changes, and each
/// groups its own calls alone: `groupOf` gives calls of different modules different groups, or
/// the calls are all of one module.
template <class GroupOf>
void writeCallGroups(Session& session, const std::vector<int32_t>& calls, std::string_view side,
                     Reply& reply, GroupOf groupOf) {
  const WorkspaceIndex& index = session.index();
  std::vector<size_t> starts{0};
  for (size_t i = 1; i < calls.size(); ++i) {
    if (i - starts.back() >= kPieceElements &&
        index.xref.calls[calls[i]].module != index.xref.calls[calls[i - 1]].module)
      starts.push_back(i);
  }
  starts.push_back(calls.size());
  writePieces(session, starts, reply, [&](std::string& out, size_t first, size_t end) {
    appendCallGroups(out, index, session,
                     groupCalls(index, calls.data() + first, end - first, groupOf), side);
  });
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
  const std::vector<int32_t> none;
  const std::vector<int32_t>& callers =
      found ? index.xref.callers[named.module][named.definition] : none;
  // The declaration, when asked for, is the answer's first element.
  const size_t declared =
      found && params.value("/context/includeDeclaration"_json_pointer, Json()) == true;
  writePieces(session, evenPieces(declared + callers.size()), reply,
              [&](std::string& out, size_t first, size_t end) {
                JsonText json(out, (end - first) * 240);
                for (size_t e = first; e < end; ++e) {
                  if (e > first)
                    json.raw(",");
                  if (e < declared) {
                    json.location(session.moduleUri(named.module),
                                  index.places[named.module].definitionNames[named.definition],
                                  session.encoding);
                    continue;
                  }
                  const auto& call = index.xref.calls[callers[e - declared]];
                  json.location(session.moduleUri(call.module),
                                index.places[call.module].calls[call.call], session.encoding);
                }
              });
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
  writePieces(session, evenPieces(1), reply, [&](std::string& out, size_t, size_t) {
    JsonText json(out);
    writeCallItem(json, index, session, named.definition);
  });
  return true;
}

bool incomingCalls(Session& session, const Json& params, Reply& reply, RpcError& error) {
  DefinitionRef target;
  if (!itemDefinition(session, params, target, error))
    return false;
  const WorkspaceIndex& index = session.index();
  const std::vector<int32_t> none;
  // The callers grouped by the definition they are written in.
  writeCallGroups(
      session, target.definition < 0 ? none : index.xref.callers[target.module][target.definition],
      "from", reply, [&](const brenn::configuration::ResolvedCall& call) {
        return DefinitionRef{call.module, index.modules[call.module].calls[call.call].definition};
      });
  return true;
}

bool outgoingCalls(Session& session, const Json& params, Reply& reply, RpcError& error) {
  DefinitionRef source;
  if (!itemDefinition(session, params, source, error))
    return false;
  writeCallGroups(session, brenn::configuration::callsReachingOut(session.index(), source), "to",
                  reply,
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
