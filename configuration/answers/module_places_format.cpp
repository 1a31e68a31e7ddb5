// The places' bytes: each span as the line and both columns of its start and its end, each list as
// its count and its spans, a region as its name, its two spans and its parent.
#include "configuration/answers/module_places_format.h"

#include <vector>

#include "configuration/analysis/cache_payload.h"

namespace brenn::configuration {
namespace {

constexpr size_t kSpanBytes = 6 * 4;
constexpr size_t kLeastRegionBytes = 4 + 2 * kSpanBytes + 4;

void writePlace(PayloadWriter& out, const lsp::TextPlace& place) {
  out.signedNumber(place.line);
  out.signedNumber(place.utf16);
  out.signedNumber(place.utf8);
}

lsp::TextPlace readPlace(PayloadReader& in) {
  lsp::TextPlace place;
  place.line = in.place();
  place.utf16 = in.place();
  place.utf8 = in.place();
  return place;
}

void writeSpan(PayloadWriter& out, const lsp::TextSpan& span) {
  writePlace(out, span.start);
  writePlace(out, span.end);
}

lsp::TextSpan readSpan(PayloadReader& in) {
  lsp::TextSpan span;
  span.start = readPlace(in);
  span.end = readPlace(in);
  return span;
}

void writeSpans(PayloadWriter& out, const std::vector<lsp::TextSpan>& spans) {
  out.number(static_cast<uint32_t>(spans.size()));
  for (const lsp::TextSpan& span : spans)
    writeSpan(out, span);
}

void readSpans(PayloadReader& in, std::vector<lsp::TextSpan>& spans) {
  spans.resize(in.count(kSpanBytes));
  for (lsp::TextSpan& span : spans)
    span = readSpan(in);
}

}  // namespace

std::string encodePlaces(const ModulePlaces& places) {
  PayloadWriter out;
  writeSpans(out, places.definitionNames);
  writeSpans(out, places.definitionExtents);
  writeSpans(out, places.calls);
  out.number(static_cast<uint32_t>(places.regions.size()));
  for (const RegionPlace& region : places.regions) {
    out.text(region.name);
    writeSpan(out, region.extent);
    writeSpan(out, region.nameSpan);
    out.signedNumber(region.parent);
  }
  writeSpans(out, places.warnings);
  writeSpan(out, places.error);
  return std::move(out.out());
}

bool decodePlaces(std::string_view bytes, ModulePlaces& places) {
  PayloadReader in(bytes);
  readSpans(in, places.definitionNames);
  readSpans(in, places.definitionExtents);
  readSpans(in, places.calls);
  places.regions.resize(in.count(kLeastRegionBytes));
  for (size_t r = 0; r < places.regions.size(); ++r) {
    RegionPlace& region = places.regions[r];
    region.name = in.text();
    region.extent = readSpan(in);
    region.nameSpan = readSpan(in);
    region.parent = in.signedNumber();
    // The answers walk up from a region to its parents, always earlier ones.
    if (region.parent < -1 || region.parent >= static_cast<int32_t>(r))
      return false;
  }
  readSpans(in, places.warnings);
  places.error = readSpan(in);
  return in.atEnd();
}

}  // namespace brenn::configuration
