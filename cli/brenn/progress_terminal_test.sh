#!/bin/bash
# brenn's progress line under a pseudo-terminal, and its absence when stderr is a file: a named
# pipe whose writer waits makes the run last past the second after which the line shows.
#   progress_terminal_test.sh BRENN
set -euo pipefail
brenn=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'А = 1;\n' > "$work/a.txt"

# run_slowly COMMAND...: runs a brenn command line over a file and a pipe that gets its text
# after two seconds; its exit status does not matter here.
run_slowly() {
  rm -f "$work/slow.txt"
  mkfifo "$work/slow.txt"
  (sleep 2; printf 'Б = 2;\n' > "$work/slow.txt") &
  "$@" || true
  wait
}

run_slowly script -qec "'$brenn' --json '$work/a.txt' '$work/slow.txt' > '$work/out.txt'" "$work/tty.txt"
if ! grep -aq $'\rbrenn: [0-9]*/2 files, [0-9.]* MB/s' "$work/tty.txt"; then
  echo "no progress line on the terminal:"; cat -v "$work/tty.txt"; exit 1
fi
if grep -aq 'MB/s' "$work/out.txt"; then
  echo "progress reached stdout:"; cat -v "$work/out.txt"; exit 1
fi
# The status line is wiped before the summary takes its place.
if ! grep -aq $'\r *\r2 files: [0-9]* parsed' "$work/tty.txt"; then
  echo "no summary on a cleared line:"; cat -v "$work/tty.txt"; exit 1
fi

run_slowly "$brenn" --json "$work/a.txt" "$work/slow.txt" > "$work/out.txt" 2> "$work/err.txt"
if grep -aq 'MB/s' "$work/err.txt"; then
  echo "progress written to a file:"; cat -v "$work/err.txt"; exit 1
fi
echo "progress line: shown on a terminal only"
