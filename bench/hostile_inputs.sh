#!/usr/bin/env bash
# Peak memory and time of pigmenta-cli on small inputs that describe huge
# images: a 20000 x 20000 SVG of 122 bytes, an all-black 20000 x 20000 PNG of
# 1.2 MB, a 1.2 MB project whose picture claims 20000 x 20000, and a pattern
# of 3 x 3 pages at 4800 dpi. Each must be refused at once, in megabytes.
#   bench/hostile_inputs.sh [path/to/pigmenta-cli]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$root/build/bin/pigmenta-cli}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000"><rect width="20000" height="20000"/></svg>' >"$work/big.svg"
python3 - "$work" <<'PY'
import struct, sys, zlib
work = sys.argv[1]
def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
w = h = 20000
z = zlib.compressobj(9)
row = b'\0' * (w * 3 + 1)
idat = b''.join(z.compress(row) for _ in range(h)) + z.flush()
with open(f'{work}/black.png', 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', idat) + chunk(b'IEND', b''))
# The project's magic as a framework string, then an initial picture block
# that claims 20000 x 20000 true colour, and as many bytes as such a block
# could compress to.
with open(f'{work}/big.mop', 'wb') as f:
    f.write(bytes([7]) + b'KVHUE20' + struct.pack('<iii', w, h, 16) + b'\0' * (w * h * 3 // 1000))
PY
cp "$root/tests/data/coffee.png" "$work/photo.png"

measure() {
  local what="$1"; shift
  /usr/bin/time -f "%M %e" -o "$work/time" "$cli" "$@" >/dev/null 2>"$work/err" || true
  read -r kb secs < <(tail -n 1 "$work/time")
  printf '%-28s %6d MB peak  %5.2f s  %s\n' "$what" $((kb / 1024)) "$secs" "$(head -c 110 "$work/err")"
}
measure "SVG 20000x20000 (122 B)" prepare "$work/big.svg" -o "$work/x.mop"
measure "PNG 20000x20000 (1.2 MB)" prepare "$work/black.png" -o "$work/x.mop"
measure "project (1.2 MB)" info "$work/big.mop"
measure "--pages 3 --dpi 4800" prepare "$work/photo.png" -o "$work/x.mop" --pages 3 --dpi 4800
