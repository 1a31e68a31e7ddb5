// The modules of a configuration's sources as one readable text, in an order that does not
// depend on where the files lie: what `git diff` shows of a container through a textconv.
#pragma once

#include <string>

#include "configuration/sources/module_sources.h"

namespace brenn::configuration {

/// For each module, by identity: a line "==== IDENTITY", then its text with LF line ends and
/// no byte-order mark (for an interface, its calls one a line). A module whose text cannot be
/// had is listed with "(not read: REASON)". False with "PATH: message" when a module file
/// cannot be read.
bool sourceListing(const ModuleSources& sources, std::string& listing, std::string& error);

}  // namespace brenn::configuration
