#!/bin/bash
# brenn xref --graph and Graphviz's dot: a stand-in dot on PATH that sleeps is ended after
# --graph-timeout, and ended with brenn when brenn is ended by a signal; one that fails has its
# own words in brenn's message; a missing one is named as needed. A full disk is named as such.
#   graph_dot_test.sh BRENN
set -euo pipefail
brenn=$1
work=$(mktemp -d)
# A stand-in left running by a failed check is ended by its id.
trap 'if [ -s "$work/dot.pid" ]; then kill "$(cat "$work/dot.pid")" 2>/dev/null || true; fi
      rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/modules" "$work/nothing"
printf 'Процедура Остаток() Экспорт\nКонецПроцедуры\n' >"$work/modules/ОбщийМодуль.Склад.Модуль.txt"
printf 'Склад.Остаток();\n' >"$work/modules/Интерфейс.Заказ.Модуль.txt"

fail() {
  echo "$1"
  cat "$work/err.txt"
  exit 1
}

# stand_in BODY: the dot on $work/bin runs BODY as a shell script.
stand_in() {
  printf '#!/bin/sh\n%s\n' "$1" >"$work/bin/dot"
  chmod +x "$work/bin/dot"
}

# ended PID: true once the process is gone or a zombie nobody has reaped yet, within 30 s (a
# loaded CI machine can be slow to deliver and reap).
ended() {
  for _ in $(seq 300); do
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null || echo gone)
    if [ "$state" = gone ] || [ "$state" = Z ]; then return 0; fi
    sleep 0.1
  done
  return 1
}

xref() {
  PATH="$work/bin:$PATH" "$brenn" xref "--graph=$work/g.png" "$@" "$work/modules" \
    >/dev/null 2>"$work/err.txt"
}

# The time limit: dot is ended and brenn says why, exit 2.
stand_in "echo \$\$ > '$work/dot.pid'; exec sleep 60"
status=0
xref --graph-timeout=1 || status=$?
[ "$status" -eq 2 ] || fail "exit $status after the time limit"
grep -q "g.png: dot did not finish within 1 s and was ended; draw fewer nodes" "$work/err.txt" ||
  fail "no message of the time limit"
ended "$(cat "$work/dot.pid")" || fail "dot still runs after its time limit"

# brenn ended by a signal while dot runs: dot is ended too.
for signal in TERM INT HUP; do
  rm -f "$work/dot.pid"
  PATH="$work/bin:$PATH" "$brenn" xref "--graph=$work/g.png" "$work/modules" >/dev/null \
    2>"$work/err.txt" &
  brenn_pid=$!
  for _ in $(seq 600); do
    [ -s "$work/dot.pid" ] && break
    sleep 0.05
  done
  [ -s "$work/dot.pid" ] || fail "the stand-in dot never started"
  kill "-$signal" "$brenn_pid"
  wait "$brenn_pid" || true
  ended "$(cat "$work/dot.pid")" || fail "dot still runs after brenn got SIG$signal"
done

# dot's own words when it fails; the program named when it is missing.
stand_in "echo 'Error: cannot open the output' >&2; exit 1"
xref && fail "a failed dot went unnoticed"
grep -q "g.png: dot exited with status 1: Error: cannot open the output$" "$work/err.txt" ||
  fail "dot's words are not in the message"
status=0
PATH="$work/nothing" "$brenn" xref "--graph=$work/g.png" "$work/modules" >/dev/null \
  2>"$work/err.txt" || status=$?
[ "$status" -eq 2 ] || fail "exit $status without dot"
grep -q "g.png: Graphviz's dot is needed to draw .png (dot: No such file or directory)" \
  "$work/err.txt" || fail "no message of the missing dot"

# DOT text to a full disk: the close that fails is what is reported.
ln -s /dev/full "$work/full.dot"
"$brenn" xref "--graph=$work/full.dot" "$work/modules" >/dev/null 2>"$work/err.txt" &&
  fail "a full disk went unnoticed"
grep -q "full.dot: No space left on device$" "$work/err.txt" || fail "the full disk is not named"
echo "dot: ended at its time limit and with brenn; failures named"
