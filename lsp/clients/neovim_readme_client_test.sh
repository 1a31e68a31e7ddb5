#!/bin/bash
# Neovim's own client through the README's init.lua snippet, headless, on the demo
# configuration's modules: the definition and references of calls, as its mappings show them.
# Usage: neovim_readme_client_test.sh BRENN CFPACK TARVIK SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
BRENN=$1 CFPACK=$2 TARVIK=$3 SOURCE=$4 README=$4/lsp/README.md
if ! command -v nvim >/dev/null; then
  echo "neovim client: skipped, no Neovim (scripts/bootstrap installs Debian's neovim)"
  exit 77
fi
. "$here/demo_workspace.sh"
. "$here/readme_snippet.sh"
readme_snippet "$README" "Neovim" lua >"$root/init.lua"
[ -s "$root/init.lua" ] || { echo "neovim client: no init.lua snippet in $README" >&2; exit 1; }
cd "$WORKSPACE"
for question in "${CASES[@]}"; do
  IFS='|' read -r FILE LINE NAME DEFINITION REFERENCES <<<"$question"
  export FILE LINE NAME DEFINITION REFERENCES
  timeout 60 nvim --headless -u "$root/init.lua" -i NONE -n \
    -c "luafile $here/neovim_readme_client.lua" </dev/null
done
echo "neovim client: the README's snippet finds definitions and references as expected"
