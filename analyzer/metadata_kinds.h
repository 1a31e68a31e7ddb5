// The metadata kinds of a configuration, one row each with the words that name them: the plural
// collection word (Справочники) and the singular kind word (Справочник), in English and Russian.
#pragma once

#include <cstddef>

#include "platform/text.h"

namespace brenn {

/// How the modules of a kind are called.
enum class ModuleRole {
  /// Called as Module.Procedure by every other module.
  Common,
  /// The reader's interface call files: callers only.
  Interface,
  /// Objects, forms, registers and the rest.
  Object,
  /// No modules: a kind without them, or a file whose path names no kind.
  Unknown,
};

struct MetadataKind {
  const char16_t* englishPlural;
  const char16_t* russianPlural;
  /// Null for a kind that has only its collection (БиблиотекаКартинок).
  const char16_t* englishSingular;
  const char16_t* russianSingular;
  ModuleRole role;
  /// The plural word is a manager collection of the language (Справочники.Товары).
  bool isCollection;
  /// The singular word starts the full names of metadata objects in strings
  /// ("Справочник.Товары").
  bool namesObjects;
};

/// Every kind; `count` is set to their number.
const MetadataKind* metadataKinds(size_t& count);

}  // namespace brenn
