// How output paths are put together on each target: the one place that differs by system.
#pragma once

namespace tarvik {

#ifdef _WIN32
/// Joins the output folder and a file name.
inline constexpr char16_t kPathSeparator = u'\\';
/// ":" names a drive or an alternate data stream on Windows, so it cannot stay in a file name.
inline constexpr bool kColonSeparatesPaths = true;
/// Names that differ only in letter case name one file.
inline constexpr bool kFileNamesIgnoreCase = true;
#else
inline constexpr char16_t kPathSeparator = u'/';
inline constexpr bool kColonSeparatesPaths = false;
inline constexpr bool kFileNamesIgnoreCase = false;
#endif

}  // namespace tarvik
