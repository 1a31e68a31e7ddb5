// Test support: brenn run in-process over files the test writes, with the test folder cut out of
// what it printed and the system's separators shown as "/", so that the expected texts are the
// same on every system.
#pragma once

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/brenn/command.h"
#include "platform/test_files.h"

namespace brenn::cli {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

/// `text` with the system's separator written as "/".
inline std::string withSlashes(std::string text) {
  std::replace(text.begin(), text.end(),
               static_cast<char>(std::filesystem::path::preferred_separator), '/');
  return text;
}

/// Runs brenn over `args`; paths in what it printed are relative to the test folder.
inline Outcome run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = runBrenn(args, out, err);
  const std::string root = platform::testPath("");
  auto relative = [&](std::string text) {
    for (size_t at = text.find(root); at != std::string::npos; at = text.find(root, at))
      text.erase(at, root.size());
    return withSlashes(text);
  };
  return {status, relative(out.str()), relative(err.str())};
}

/// Writes `text` to `name` in the test folder, its folders made first; the file's path.
inline std::string write(const std::string& name, const std::string& text) {
  std::filesystem::create_directories(
      std::filesystem::u8path(platform::testPath(name)).parent_path());
  platform::writeTestFile(name, text);
  return platform::testPath(name);
}

}  // namespace brenn::cli
