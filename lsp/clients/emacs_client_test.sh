#!/bin/bash
# eglot, Emacs's own client, through the README's Emacs snippet, in batch, on the demo
# configuration's modules: the definition and references of calls, as M-. and M-? find them.
# Usage: emacs_client_test.sh BRENN CFPACK TARVIK SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
BRENN=$1 CFPACK=$2 TARVIK=$3 SOURCE=$4 README=$4/lsp/README.md
# Debian's Emacs before 29 has eglot as the package elpa-eglot, which its start activates; -Q
# skips that start, so the test activates Debian's packages itself.
packages='(progn (require (quote package))
  (add-to-list (quote package-directory-list) "/usr/share/emacs/site-lisp/elpa")
  (package-initialize))'
if ! command -v emacs >/dev/null ||
  ! emacs --batch -Q --eval "$packages" --eval '(require (quote eglot))' >/dev/null 2>&1; then
  echo "emacs client: skipped, no Emacs with eglot (scripts/bootstrap installs emacs-nox, elpa-eglot)"
  exit 77
fi
. "$here/demo_workspace.sh"
. "$here/readme_snippet.sh"
readme_snippet "$README" "Emacs" elisp >"$root/brenn.el"
[ -s "$root/brenn.el" ] || { echo "emacs client: no Emacs snippet in $README" >&2; exit 1; }
cd "$WORKSPACE"
for question in "${CASES[@]}"; do
  IFS='|' read -r FILE LINE NAME DEFINITION REFERENCES <<<"$question"
  export FILE LINE NAME DEFINITION REFERENCES
  # eglot's messages go to stderr as Emacs's batch messages do; they are kept for a failure.
  timeout 60 emacs --batch -Q --eval "$packages" -l "$root/brenn.el" -l "$here/emacs_client.el" \
    2>"$root/emacs.log" || { cat "$root/emacs.log" >&2; exit 1; }
done
echo "emacs client: definitions and references as expected"
