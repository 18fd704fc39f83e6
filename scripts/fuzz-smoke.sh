#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# few seconds (FUZZ_SECONDS, default 10) over a copy of its kept corpus, with
# a memory ceiling that catches an input making a reader allocate far beyond
# what its bytes describe. Long runs: fuzz/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-10}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIGMENTA_FUZZ=ON \
  -DPIGMENTA_BUILD_TESTS=OFF -DPIGMENTA_BUILD_BENCH=OFF -DPIGMENTA_BUILD_CLI=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_archive fuzz_brand fuzz_project
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for target in fuzz_archive fuzz_brand fuzz_project; do
  cp -r "fuzz/corpus/$target" "$work/$target"
  echo "fuzz-smoke: $target for ${seconds}s"
  "build-fuzz/bin/$target" "$work/$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=0 2>"$work/$target.log" || {
    tail -n 40 "$work/$target.log"
    exit 1
  }
done
echo "fuzz-smoke: no finds"
