#!/usr/bin/env bash
# How paintable the patterns of the shipped samples are at one A4 page, with
# and without the paintable options: areas, the smallest area on the sheet,
# how many areas hold their number (inside, on a leader line, without room)
# and the mean colour difference to the photo (CIEDE2000 and CIE76, weighted
# by pixels). Needs build/bin/pigmenta-cli and python3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="$root/build/bin/pigmenta-cli"
samples="${PIGMENTA_SAMPLES:-$root/../shared/samples}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-12s %-14s %-40s %7s %9s %24s %7s %7s\n' sample brand options areas "min mm2" \
  "numbers in/leader/none" dE2000 dE76
for sample in "$samples"/*.png; do
  for brand in "RAL Classic" "Basic Kit 24"; do
    for options in "" "--label-every-area" "--min-area 4 --label-every-area" "--paintable" \
                   "--paintable --match oklab"; do
      # shellcheck disable=SC2086
      "$cli" prepare "$sample" -o "$work/p.mop" --brand "$brand" --paper a4 $options >/dev/null
      "$cli" info "$work/p.mop" --dpi 600 --dots 4 | python3 -c '
import json, sys
d = json.load(sys.stdin)
paints = [p for p in d["paints"] if p["pixels"] > 0]
total = sum(p["pixels"] for p in paints)
mean = lambda k: sum(p["pixels"] * p[k] for p in paints) / total
n = d.get("numbers")
cover = "%d/%d/%d" % (n["inside"], n["with_leader"], n["without_room"]) if n else "grid"
print("%7d %9.2f %24s %7.2f %7.2f" % (sum(p["areas"] for p in paints),
      min(p["smallest_area_mm2"] for p in paints), cover, mean("delta_e_2000_mean"),
      mean("delta_e_76_mean")))' | sed "s|^|$(printf '%-12s %-14s %-40s ' "$(basename "$sample" .png)" "$brand" "${options:-classic}")|"
    done
  done
done
