#!/usr/bin/env bash
# Kills pigmenta-cli while it saves a project, N times (default 30), with
# SIGKILL, SIGTERM, SIGINT and SIGHUP in turn, and counts the temporary files
# left beside the project (goal: none) and projects that no longer open.
#   bench/kill_during_save.sh [path/to/pigmenta-cli] [N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$root/build/bin/pigmenta-cli}"
runs="${2:-30}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A noisy 5000 x 4000 picture: its project takes long enough to save.
python3 - "$work" <<'PY'
import os, struct, sys, zlib
work = sys.argv[1]
def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
w, h = 5000, 4000
raw = b''.join(b'\0' + os.urandom(w * 3) for _ in range(h))
with open(f'{work}/noise.png', 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 0)) + chunk(b'IEND', b''))
PY
mkdir "$work/out"
"$cli" prepare "$work/noise.png" -o "$work/out/p.mop" --dpi 150 >/dev/null 2>&1
cp "$work/out/p.mop" "$work/good.mop"

# When the save starts: the time of a whole run minus the save's share.
start=$(date +%s%N)
"$cli" prepare "$work/noise.png" -o "$work/out/p.mop" --dpi 150 --timings 2>"$work/timings" >/dev/null
total_ms=$((($(date +%s%N) - start) / 1000000))
save_ms=$(awk '/save/ {print int($2)}' "$work/timings")
save_ms=${save_ms:-100}
signals=(KILL TERM INT HUP)
left=0 broken=0
for i in $(seq 1 "$runs"); do
  sig=${signals[$((i % 4))]}
  "$cli" prepare "$work/noise.png" -o "$work/out/p.mop" --dpi 150 >/dev/null 2>&1 &
  pid=$!
  # Spread the kills over the save.
  delay_ms=$((total_ms - save_ms + (save_ms * i) / runs))
  sleep "$(awk -v ms="$delay_ms" 'BEGIN {printf "%.3f", ms / 1000}')"
  kill -s "$sig" "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  n=$(find "$work/out" -name '.*' -type f | wc -l)
  left=$((left + n))
  find "$work/out" -name '.*' -type f -delete
  "$cli" info "$work/out/p.mop" >/dev/null 2>&1 || broken=$((broken + 1))
done
echo "runs: $runs  save: ${save_ms} ms of ${total_ms} ms  temporary files left: $left  projects broken: $broken"
