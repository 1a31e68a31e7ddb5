#!/bin/bash
# Photographs Tarvik.exe on the current X display, for a person to look at: the filled dialog and
# its success message, each inside a Wine virtual desktop (which draws window captions):
#   reader/ui/screenshot.sh BUILD-FOLDER
# writes BUILD-FOLDER/tarvik-dialog.png and BUILD-FOLDER/tarvik-done.png.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "${DISPLAY:-}" ]; then
  echo "usage: DISPLAY=... reader/ui/screenshot.sh BUILD-FOLDER" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
pose=$build/reader/ui/screenshot_pose.exe
[ -f "$pose" ] || { echo "screenshot.sh: $pose is not built" >&2; exit 1; }

# The Wine prefix and architecture the build's tests use, prepared by the same wrapper.
toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
arch=$(sed -n 's/^set(KIT_WINEARCH \(win[0-9]*\))$/\1/p' "$toolchain")
prefix=$build/wine-prefix
"$(dirname "$0")/../../scripts/wine-run" "$arch" "$prefix" cmd /c exit
# Wine draws the caption buttons with its Marlett font (package fonts-wine) but does not find it
# where Debian installs it; without it the close box shows a letter "r".
marlett=/usr/share/wine/fonts/marlett.ttf
if [ -f "$marlett" ]; then
  cp -n "$marlett" "$prefix/drive_c/windows/Fonts/"
fi
export WINEARCH=$arch WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

width=560
height=300
signals=$(mktemp -d)
trap 'rm -rf "$signals"' EXIT
wine explorer /desktop=tarvik,${width}x${height} "$(winepath -w "$pose")" \
  "$(winepath -w "$signals")" </dev/null >/dev/null 2>&1 &
desktop=$!

# take POSE FILE: waits for the pose, photographs the desktop and lets the pose program go on.
take() {
  local waited=0
  until [ -e "$signals/$1.ready" ]; do
    if [ $waited -ge 300 ]; then
      echo "screenshot.sh: Tarvik.exe did not reach the pose \"$1\"" >&2
      kill "$desktop" 2>/dev/null || true
      exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  import -window root -crop ${width}x${height}+0+0 +repage "$build/$2"
  touch "$signals/$1.taken"
  echo "screenshot.sh: wrote $build/$2"
}

take dialog tarvik-dialog.png
take message tarvik-done.png
wait "$desktop" || true
