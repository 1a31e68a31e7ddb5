// Where a workspace's index cache is kept: one file per workspace, in the folder asked for or in
// the user's cache folder.
#pragma once

#include <string>

namespace brenn::configuration {

/// The cache file of the workspace folder `workspaceRoot` (UTF-8, as the server names it) in
/// `folder`, or in the user's cache folder when `folder` is empty; empty when neither is known.
/// The file is named after the workspace folder and a digest of its whole path, so that two
/// workspaces of one name keep caches of their own.
std::string workspaceCacheFile(const std::string& folder, const std::string& workspaceRoot);

}  // namespace brenn::configuration
