// The input form of the container fuzz target: page layouts and plain entry texts, which the
// target packs into a container, so that mutations reach the texts behind the compression.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "reader/writer/configuration.h"

namespace fuzz {

struct PlainEntry {
  std::string name;  ///< UTF-8
  std::string text;
};

struct EntryList {
  uint8_t tablePageSize = 0;  ///< 0: the whole table on one page.
  uint8_t entryPageSize = 0;  ///< 0: every block on one page.
  std::vector<PlainEntry> entries;
};

/// Two layout bytes, then per entry its name, 0x01, its text, 0x02.
std::string encodeEntries(const EntryList& list);
EntryList decodeEntries(std::string_view bytes);

/// The entries a container of `configuration` holds, in the order the container writer uses.
EntryList entriesOf(const cfpack::Configuration& configuration);

/// The container of `list`.
std::string buildContainer(const EntryList& list);

}  // namespace fuzz
