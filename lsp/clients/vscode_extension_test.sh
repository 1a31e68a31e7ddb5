#!/bin/bash
# The README's VS Code extension, its manifest and script taken as they stand, checked by
# vscode_extension_check.js against the npm packages the bootstrap installs.
# Usage: vscode_extension_test.sh NODE NODE_MODULES SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
node=$1 modules=$2 README=$3/lsp/README.md
for package in typescript @types/vscode @types/node vscode-languageclient; do
  if [ ! -f "$modules/$package/package.json" ]; then
    echo "vscode extension: no $package in $modules; scripts/bootstrap installs it" >&2
    exit 1
  fi
done
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
. "$here/readme_snippet.sh"
readme_snippet "$README" "VS Code" json >"$folder/package.json"
readme_snippet "$README" "VS Code" js >"$folder/extension.js"
ln -s "$modules" "$folder/node_modules"
"$node" "$here/vscode_extension_check.js" "$folder"
