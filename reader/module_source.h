// A common module's source, held by its "<id>.0" entry: that entry inflates to a nested container
// of the same block format whose entry "text" stores the source as it is, UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "platform/error_text.h"
#include "platform/text.h"
#include "reader/container.h"
#include "reader/inflate_buffer.h"

namespace tarvik {

/// The longest module source read. Real ones reach a few megabytes; the bound stops a deflate
/// stream that would inflate without end.
constexpr uint32_t kModuleTextLimit = 256 << 20;
/// The longest "<id>.0" entry inflated: room for the longest source in a nested container of
/// 512-byte pages, whose page headers add less than a sixteenth.
constexpr uint32_t kModuleEntryLimit = kModuleTextLimit / 16 * 17;

/// Reads the source of the module `id` of `container` into `source`, through `buffer`, which is
/// made with kModuleEntryLimit (the nested container is read from memory, bounded as the
/// container itself, its entries counted by its table). An entry that is not a nested container
/// but text is the source itself. False with the reason in `error`.
bool readModuleSource(Container& container, platform::TextView id, InflateBuffer& buffer,
                      std::string& source, platform::ErrorText& error);

/// Whether `bytes` are text: UTF-8 without a zero byte.
bool isText(std::string_view bytes);

}  // namespace tarvik
