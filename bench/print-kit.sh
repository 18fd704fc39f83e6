#!/usr/bin/env bash
# The print-my-kit command as a user runs it: a 3 x 3-page A4 pattern at
# 600 dpi made from the benchmark photo, then `pigmenta-cli print --subject
# all` into a PDF. Prints the best wall time of three runs, the peak memory
# of the print command and the PDF's size. Needs a Release build in build/
# and bench/fetch-photos.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="$root/build/bin/pigmenta-cli"
photo="${PIGMENTA_BENCH_PHOTO:-$root/build/bench-data/kleiber.jpg}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$cli" prepare "$photo" -o "$work/kit.mop" --pages 3 --paper a4 --dpi 600
"$cli" info "$work/kit.mop" | grep -m2 -A2 '"converted"' | tr -d ' \n'; echo
best=""
for i in 1 2 3; do
  /usr/bin/time -f "%e %M" -o "$work/time" "$cli" print "$work/kit.mop" -o "$work/kit.pdf" \
    --subject all --pages 3 --paper a4 --dpi 600
  read -r secs kb < "$work/time"
  echo "run $i: ${secs} s, peak ${kb} KB"
  if [ -z "$best" ] || awk "BEGIN{exit !($secs < $best)}"; then best=$secs; fi
done
echo "best of three: ${best} s; PDF $(stat -c %s "$work/kit.pdf") bytes, $(pdfinfo "$work/kit.pdf" | awk '/^Pages/{print $2}') pages"
