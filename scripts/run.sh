#!/usr/bin/env bash
# Installs what is missing, builds an optimised Pigmenta in build/ and runs it:
# the desktop program where there is a display, otherwise the command-line
# road on a sample photo, then the desktop program on that project under a
# virtual display, leaving a screenshot of it. Extra arguments go to the
# desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target pigmenta pigmenta-cli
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
"$bin/pigmenta-cli" print "$out/coffee.mop" -o "$out/kit.pdf" --subject all
echo "Pattern: $out/pattern.png   Converted picture: $out/converted.png"
echo "Printable kit (pattern page and colour key): $out/kit.pdf"
if [ -x "$bin/pigmenta" ] && command -v xvfb-run >/dev/null; then
  echo "== the desktop program on $out/coffee.mop under a virtual display"
  # Settings of this demo only: graphical interface, no wizard; the user's stay untouched.
  printf '[INTERFACE]\nWININTERFACE=0\n[WIZARD]\nSHOWONSTART=1\n' > "$out/demo-settings.ini"
  xvfb-run -a -s "-screen 0 1600x1000x24" "$bin/pigmenta" --settings "$out/demo-settings.ini" \
    --screenshot "$out/desktop.png" "$out/coffee.mop"
  echo "Screenshot of the desktop program: $out/desktop.png"
fi
