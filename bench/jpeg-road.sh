#!/usr/bin/env bash
# The road from a big progressive JPEG to a saved project, side by side with
# libjpeg-turbo's own djpeg decoding the same file into a BMP: the best wall
# time of three runs of each, their ratio, and each command's peak memory
# against the size of the decoded photo. The photo of bench/fetch-photos.sh
# (or the JPEG PIGMENTA_BENCH_PHOTO names) is made progressive first, as
# cameras and wallpaper packs ship them. Needs a RelWithDebInfo or Release
# build in build/ (or PIGMENTA_CLI naming the program).
#
# PIGMENTA_REFERENCE_CLI names a second build of pigmenta-cli (an older one,
# say): it runs the same way, and its project file must be the same bytes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="${PIGMENTA_CLI:-$root/build/bin/pigmenta-cli}"
reference="${PIGMENTA_REFERENCE_CLI:-}"
photo="${PIGMENTA_BENCH_PHOTO:-$root/build/bench-data/kleiber.jpg}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

jpegtran -progressive -optimize -outfile "$work/photo.jpg" "$photo"
read -r width height < <(djpeg -pnm "$work/photo.jpg" | head -c 40 | sed -n 2p)
decoded=$((width * height * 3))

# best LABEL COMMAND...: runs the command three times; leaves the best wall
# time in $best_s, the largest peak in $peak_kb, the best run's stderr in
# $work/LABEL.err.
best() {
  local label=$1
  shift
  best_s=""
  peak_kb=0
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/run.err"
    local secs kb
    read -r secs kb <"$work/time"
    if [ "$kb" -gt "$peak_kb" ]; then peak_kb=$kb; fi
    if [ -z "$best_s" ] || awk "BEGIN{exit !($secs < $best_s)}"; then
      best_s=$secs
      cp "$work/run.err" "$work/$label.err"
    fi
  done
}

megabytes() { awk "BEGIN{printf \"%.0f\", $1 * 1024 / 1e6}"; }

stages() { # the --timings lines of the best run, on one line
  awk '/^  (decode|prepare|save) /{printf "%s %s ms  ", $1, $2}' "$1"
}

echo "photo: ${width} x ${height}, progressive, $(stat -c %s "$work/photo.jpg") bytes;" \
  "decoded $(awk "BEGIN{printf \"%.1f\", $decoded / 1e6}") MB; load average $(cut -d' ' -f1-3 /proc/loadavg)"

best djpeg djpeg -bmp -outfile "$work/photo.bmp" "$work/photo.jpg"
djpeg_s=$best_s
printf "%-22s best %5s s  peak %4s MB\n" "djpeg -bmp" "$djpeg_s" "$(megabytes "$peak_kb")"

run_prepare() { # LABEL PROGRAM
  best "$1" "$2" prepare "$work/photo.jpg" -o "$work/$1.mop" --timings
  printf "%-22s best %5s s  peak %4s MB (%.2f x the decoded photo)  %s\n" "$1 prepare" "$best_s" \
    "$(megabytes "$peak_kb")" "$(awk "BEGIN{print $peak_kb * 1024 / $decoded}")" "$(stages "$work/$1.err")"
  echo "  ratio to djpeg: $(awk "BEGIN{printf \"%.2f\", $best_s / $djpeg_s}") x"
}

run_prepare pigmenta-cli "$cli"
if [ -n "$reference" ]; then
  run_prepare reference "$reference"
  if cmp -s "$work/pigmenta-cli.mop" "$work/reference.mop"; then
    echo "project files: the same bytes ($(stat -c %s "$work/reference.mop") bytes)"
  else
    echo "project files DIFFER" >&2
    exit 1
  fi
fi
