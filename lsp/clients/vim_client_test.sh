#!/bin/bash
# Vim's own LSP channel through the README's Vim snippet, headless, on the demo configuration's
# modules: the definition and references of calls, as gd and gr show them.
# Usage: vim_client_test.sh BRENN CFPACK TARVIK SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
BRENN=$1 CFPACK=$2 TARVIK=$3 SOURCE=$4 README=$4/lsp/README.md
if ! command -v vim >/dev/null ||
  ! vim -Nu NONE -es -c 'if v:version < 900 || !has("channel") | cquit | endif' -c 'qall!' </dev/null; then
  echo "vim client: skipped, no Vim 9 with channels (scripts/bootstrap installs Debian's vim)"
  exit 77
fi
. "$here/demo_workspace.sh"
. "$here/readme_snippet.sh"
readme_snippet "$README" "Vim" vim >"$root/brenn.vim"
[ -s "$root/brenn.vim" ] || { echo "vim client: no Vim snippet in $README" >&2; exit 1; }
cd "$WORKSPACE"
for question in "${CASES[@]}"; do
  IFS='|' read -r FILE LINE NAME DEFINITION REFERENCES <<<"$question"
  export FILE LINE NAME DEFINITION REFERENCES
  timeout 60 vim -Nu NONE -i NONE -n -es -S "$root/brenn.vim" -S "$here/vim_client.vim" </dev/null
done
echo "vim client: definitions and references as expected"
