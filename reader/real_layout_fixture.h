// Test support: containers laid out byte for byte as the platform lays out real configurations'
// containers, written here without the container writer, so that a test of the reader on them
// shows that it reads real files and not only what the writer writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "reader/writer/configuration.h"

namespace tarvik::fixture {

/// An entry of a container and its data block as it is stored (deflated or not).
struct StoredEntry {
  platform::Text name;
  std::string data;
};

/// A container in the real layout: the file header FF FF FF 7F, 00 02 00 00 (page size 512),
/// `headerCount` in the count field, 0; at 16 the table of entries, one block whose one page
/// holds exactly its records (header address, data address, FF FF FF 7F); then for each entry
/// its header block (two 8-byte timestamps, 4 zero bytes, the name in UTF-16LE and 4 zero
/// bytes: 32 bytes for "info" and "text") and its data block in pages of 512 bytes, a chain where
/// it is longer.
std::string realContainer(const std::vector<StoredEntry>& entries, uint32_t headerCount);

/// A common module's nested container as real ones are: the entries "info" (a byte-order mark
/// and {3,1,0,"",0}) and "text" (`source`), both stored as they are; real ones carry 0 or 1 as
/// `headerCount` for their two entries.
std::string realModuleContainer(std::string_view source, uint32_t headerCount);

/// The entries of a configuration's container, deflated: those the writer's configuration model
/// gives (root, metadata, each object's info and the interfaces' calls), each common module's
/// ".0" a real nested container with `nestedCount` in its header, and last an object's ".0" of
/// plain text as real containers hold beside them.
std::vector<StoredEntry> configurationEntries(const cfpack::Configuration& configuration,
                                              uint32_t nestedCount);

/// The container of configurationEntries; its header counts the entries unless `outerCount` is
/// given.
std::string realConfiguration(const cfpack::Configuration& configuration, uint32_t nestedCount,
                              std::optional<uint32_t> outerCount = std::nullopt);

/// A raw deflate stream of `length` bytes `byte`, made of one flushed block repeated, for texts
/// too long to deflate in a test.
std::string deflatedRun(char byte, uint64_t length);

}  // namespace tarvik::fixture
