#!/usr/bin/env bash
# Loads every SVG under the assets folder through SDL2_image, as the game does, and writes each
# render as PNG into OUT (default: a temporary folder) for a look. Fails if any picture fails to load.
set -euo pipefail
root=${1:-assets}
out=${2:-$(mktemp -d)}
here=$(cd "$(dirname "$0")" && pwd)
bin=$(mktemp -d)/svgcheck
cc -O1 -o "$bin" "$here/svgcheck.c" $(pkg-config --cflags --libs sdl2 SDL2_image)
status=0
while IFS= read -r f; do
    read -r w h < <(sed -n 's/.*viewBox="0 0 \([0-9]*\) \([0-9]*\)".*/\1 \2/p' "$f" | head -1)
    png="$out/$(echo "${f#"$root"/}" | tr / _ | sed 's/\.svg$/.png/')"
    "$bin" "$png" "$w" "$h" "$f@0,0,$w,$h" || status=1
done < <(find "$root/art" -name '*.svg' | sort)
echo "renders in $out"
exit $status
