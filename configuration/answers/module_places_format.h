// A module's places in the bytes an index cache keeps beside its summary, so that a warm start
// answers without reading the module's text.
#pragma once

#include <string>
#include <string_view>

#include "configuration/answers/module_places.h"

namespace brenn::configuration {

/// Names the encoding below; changes whenever it does, or what the places hold.
constexpr std::string_view kPlacesForm = "places 1";

std::string encodePlaces(const ModulePlaces& places);

/// The places `bytes` encodes; false, `places` unspecified, when they are not what encodePlaces
/// made: a count no such length holds, a negative line or column, or bytes left over.
bool decodePlaces(std::string_view bytes, ModulePlaces& places);

}  // namespace brenn::configuration
