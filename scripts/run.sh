#!/usr/bin/env bash
# Installs what is missing, builds an optimised Pigmenta in build/ and runs it:
# the desktop program where there is a display, otherwise the command-line
# road on a sample photo. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
bin=build/bin
if [ -x "$bin/pigmenta" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/pigmenta" "$@"
fi
sample=../shared/samples/coffee.png
[ -f "$sample" ] || sample=tests/data/coffee.png
out=${TMPDIR:-/tmp}/pigmenta-demo
mkdir -p "$out"
echo "== brands shipped with Pigmenta"
"$bin/pigmenta-cli" brands
echo "== edge-preserving smoothing of $sample -> $out/smoothed.png"
"$bin/pigmenta-cli" tool graham_filt "$sample" "$out/smoothed.png" "9,9,0,0" "%d,%d,%d,%d"
echo "== rotation by 12.5 degrees -> $out/rotated.png"
"$bin/pigmenta-cli" tool ImageRotate "$sample" "$out/rotated.png" "1250,{255,255,255}" "%d,%c"
echo "Outputs are in $out"
