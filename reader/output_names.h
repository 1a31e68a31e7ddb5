// The names of the output files: made safe for the file system, and distinct where making them
// safe would give two objects one file.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/text.h"

namespace tarvik {

inline constexpr platform::TextView kInterfaceFilePrefix = u"Интерфейс.";
inline constexpr platform::TextView kModuleFilePrefix = u"ОбщийМодуль.";
inline constexpr platform::TextView kModuleFileSuffix = u".Модуль.txt";

/// An object name as it may stand in a file name: path separators and control characters
/// (and ":" on Windows) become "_", so no name leads out of the output folder.
platform::Text safeFileNamePart(platform::TextView name);

/// A file that did not get the plain name of its object, and the name it got.
struct RenamedFile {
  platform::Text object;    ///< "Интерфейс <name>" or "Общий модуль <name>".
  platform::Text fileName;  ///< The name the file got.
};

/// Gives the files of one kind ("<prefix><safe name>.Модуль.txt") names of their own: a file
/// whose plain name an earlier file of this namer already has (the safe forms of two names are
/// equal, or differ only in case where the file system ignores case) gets the first free
/// "<safe name> (N)" instead, N from 2, never the plain name of any object the namer was told of.
class FileNamer {
 public:
  /// `names`: the names of every object that may get a file.
  FileNamer(platform::TextView prefix, const std::vector<platform::TextView>& names);

  /// The name of the next file, for an object named `name`; `renamed` tells whether it differs
  /// from the plain name.
  platform::Text next(platform::TextView name, bool& renamed);
  /// The plain name of the file of an object named `name`, whether or not a file gets it.
  platform::Text plainName(platform::TextView name) const {
    return fileName(safeFileNamePart(name));
  }

 private:
  platform::Text fileName(platform::TextView safeName) const;

  platform::TextView prefix_;
  /// The plain names' keys (see fileNameKey), which no numbered name may take.
  std::unordered_set<platform::Text> plainKeys_;
  std::unordered_set<platform::Text> takenKeys_;
};

}  // namespace tarvik
