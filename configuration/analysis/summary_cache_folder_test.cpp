// Tests of the workspace cache file names.
#include "configuration/analysis/summary_cache_folder.h"

#include <gtest/gtest.h>

namespace brenn::configuration {
namespace {

TEST(SummaryCacheFolder, OneFilePerWorkspaceNamedAfterIt) {
  const std::string file = workspaceCacheFile("/tmp/кэш", "/home/ада/Склад");
  EXPECT_EQ(file.rfind("/tmp/кэш/Склад-", 0), 0u) << file;
  EXPECT_EQ(file.size(), std::string("/tmp/кэш/Склад-").size() + 12 + 6) << file;
  EXPECT_EQ(file.substr(file.size() - 6), ".index");
  // A trailing separator names the same folder; another folder of the same name is another file.
  EXPECT_EQ(workspaceCacheFile("/tmp/кэш/", "/home/ада/Склад/"), file);
  EXPECT_NE(workspaceCacheFile("/tmp/кэш", "/srv/Склад"), file);
  EXPECT_EQ(workspaceCacheFile("C:\\cache", "C:\\work\\a:b").rfind("C:\\cache/a_b-", 0), 0u);
}

}  // namespace
}  // namespace brenn::configuration
