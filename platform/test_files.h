// Test support: files written into the test program's scratch folder (platform/scratch_folder.h),
// by name, as the programs under test open their files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/scratch_folder.h"
#include "platform/text.h"

namespace platform {

/// The path, in UTF-8, of `name` in this test program's own scratch folder.
inline std::string testPath(const std::string& name) {
  return programScratchFolder().file(name).u8string();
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

/// File names as a program is given them, to show that each reaches the file system unchanged:
/// on POSIX systems bytes, UTF-8 or not; on Windows the UTF-8 of the UTF-16 command line (Wine
/// takes no name with a lone surrogate, which is all a byte that is not UTF-8 could become).
#ifdef _WIN32
inline const std::vector<std::string> kGivenFileNames = {"граф.dot", "\xF0\x9D\x94\x8A.dot"};
#else
inline const std::vector<std::string> kGivenFileNames = {"граф.dot", "a\xFF.dot", "b\xD0.dot"};
#endif

/// A UTF-16 text as UTF-8, for comparisons and messages of the tests.
inline std::string utf8(TextView text) { return utf16ToUtf8(text); }

}  // namespace platform
