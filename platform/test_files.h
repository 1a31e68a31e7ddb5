// Test support: the files of one test program live in a temporary folder of its own, so that
// test programs running side by side (natively, under the sanitizers, under Wine) never meet
// each other's files; the folder is removed when the program ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/file.h"
#include "platform/text.h"

namespace platform {

/// The path, in UTF-8, of `name` in this test program's own temporary folder.
inline std::string testPath(const std::string& name) {
  class Folder {
   public:
    Folder()
        : path_(std::filesystem::u8path(::testing::TempDir()) /
                ("kit_" + std::to_string(std::random_device{}()))) {
      std::filesystem::create_directories(path_);
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const {
      return (path_ / std::filesystem::u8path(name)).u8string();
    }

   private:
    std::filesystem::path path_;
  };
  static const Folder folder;
  return folder.file(name);
}

/// Writes `bytes` to testPath(name) through the wide path, as the programs open their files,
/// so that Cyrillic names work on every target; returns the path.
inline Text writeTestFile(const std::string& name, const std::string& bytes) {
  const Text path = utf8ToUtf16(testPath(name));
  FILE* file = openFile(path, "wb");
  EXPECT_NE(file, nullptr) << testPath(name);
  if (file) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path;
}

/// Writes `source` (UTF-8) into a file of its own, numbered in the order of the calls, in this
/// test program's temporary folder; returns its path.
inline Text writeModuleFile(const std::string& source) {
  static int counter = 0;
  return writeTestFile("module_" + std::to_string(++counter) + ".txt", source);
}

/// A UTF-16 text as UTF-8, for comparisons and messages of the tests.
inline std::string utf8(TextView text) { return utf16ToUtf8(text); }

}  // namespace platform
