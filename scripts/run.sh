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
echo "== paint brands shipped with Pigmenta"
"$bin/pigmenta-cli" brands
echo "== $sample -> numbered pattern on one A4 page ($out/coffee.mop)"
"$bin/pigmenta-cli" prepare "$sample" -o "$out/coffee.mop" --timings
"$bin/pigmenta-cli" export "$out/coffee.mop" --pattern "$out/pattern.png" --converted "$out/converted.png"
echo "Pattern: $out/pattern.png   Converted picture: $out/converted.png"
