#!/bin/bash
# brenn check's SARIF logs of the demo container and of a generated configuration, validated by
# the SARIF authors' validator with its own rules and GitHub's ingestion rules: no error.
#   check_sarif_test.sh BRENN CFPACK CONFIGURATION_WRITER SOURCE_DIR VALIDATOR WORK
set -euo pipefail
brenn=$1 cfpack=$2 writer=$3 source=$4 validator=$5 work=$6
if [ ! -x "$validator" ]; then
  echo "check_sarif_test: no SARIF validator at $validator; scripts/bootstrap installs it" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$cfpack" "$source/examples/configuration.txt" demo.cf >/dev/null
"$writer" generated 200 >/dev/null 2>&1
status=0
"$brenn" check --quiet --format=sarif --rules=+unused-export demo.cf >demo.sarif || status=$?
[ $status -eq 1 ] || { echo "check_sarif_test: brenn check of the demo exited $status" >&2; exit 1; }
status=0
"$brenn" check --quiet --format=sarif --rules=+unused-export generated >generated.sarif || status=$?
[ $status -le 1 ] || { echo "check_sarif_test: brenn check of the generated one exited $status" >&2; exit 1; }
for log in demo.sarif generated.sarif; do
  status=0
  # HOME: the validator keeps its caches there.
  HOME=$work "$validator" validate --rule-kind "Sarif;Gh" --log ForceOverwrite -o "$log.validation" \
    "$log" >"$log.out" 2>&1 || status=$?
  if [ $status -ne 0 ] || grep -q ': error ' "$log.out"; then
    cat "$log.out" >&2
    echo "check_sarif_test: $log does not validate" >&2
    exit 1
  fi
done
echo ok
