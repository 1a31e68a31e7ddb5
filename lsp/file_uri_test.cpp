// Tests of file URIs: Cyrillic and reserved bytes both ways, and what is no local file.
#include "lsp/file_uri.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace lsp {
namespace {

// `path` with the system's separator for "/", as pathOfUri gives it.
std::string systemPath(std::string path) {
  std::replace(path.begin(), path.end(), '/',
               static_cast<char>(std::filesystem::path::preferred_separator));
  return path;
}

TEST(FileUri, EncodesAndDecodesPaths) {
  const std::string path = "/a b/Общий#1/Module.brn";
  const std::string uri = fileUri(path);
  EXPECT_EQ(uri, "file:///a%20b/%D0%9E%D0%B1%D1%89%D0%B8%D0%B9%231/Module.brn");
  std::string back;
  ASSERT_TRUE(pathOfUri(uri, back));
  EXPECT_EQ(back, systemPath(path));
  ASSERT_TRUE(pathOfUri("file://localhost/x/%d0%af", back));
  EXPECT_EQ(back, systemPath("/x/Я"));
  // A drive's path keeps its letter first; "/" stands for the system's separator both ways.
  ASSERT_TRUE(pathOfUri("file:///C:/x/%D0%AF", back));
  EXPECT_EQ(fileUri(back), "file:///C:/x/%D0%AF");
  for (const char* refused : {"http://x/y", "file://host/y", "file:///bad%4", "file:///bad%zz"})
    EXPECT_FALSE(pathOfUri(refused, back)) << refused;
}

}  // namespace
}  // namespace lsp
