# readme_snippet README HEADING [LANGUAGE]: the first fenced block of the README's section
# "## HEADING...", or the first one fenced as ```LANGUAGE there, as a user copies it.
# shellcheck shell=bash
readme_snippet() {
  awk -v heading="## $2" -v language="${3:-}" 'index($0, heading) == 1 { inside = 1; next }
    inside && /^## / { exit }
    block && /^```/ { exit }
    inside && !block && /^```/ && (language == "" || $0 == "```" language) { block = 1; next }
    block { print }' "$1"
}
