#!/usr/bin/env bash
# Puts the real photograph the benchmarks decode under build/bench-data/ (or
# the folder named by PIGMENTA_BENCH_DATA): a 6028 x 3391 JPEG of a bird on
# tree bark, from a Debian package of desktop backgrounds. The package is
# only unpacked into a temporary folder, never installed. Safe to run again.
set -euo pipefail

PACKAGE=lomiri-wallpapers-20.04
PHOTO=usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg

dest="${PIGMENTA_BENCH_DATA:-$(cd "$(dirname "$0")/.." && pwd)/build/bench-data}"
out="$dest/kleiber.jpg"
if [ -s "$out" ]; then
  echo "fetch-photos: $out is there"
  exit 0
fi
mkdir -p "$dest"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

download() { (cd "$work" && apt-get -o DPkg::Lock::Timeout=600 download "$PACKAGE"); }
if ! download; then
  apt-get -o DPkg::Lock::Timeout=600 update
  download
fi
dpkg-deb -x "$work"/"$PACKAGE"_*.deb "$work/unpacked"
cp "$work/unpacked/$PHOTO" "$out.part"
mv "$out.part" "$out"
echo "fetch-photos: wrote $out"
