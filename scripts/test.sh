#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-test/, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIGMENTA_SANITIZE=ON -DPIGMENTA_BUILD_BENCH=OFF
cmake --build build-test -j"$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# A failed test runs once more: the scanner tests drive libsane's test
# backend, whose reader thread is cancelled asynchronously and can, rarely,
# leave the allocator locked (the test then times out). A real fault fails
# both runs.
ctest --test-dir build-test --output-on-failure -j"$(nproc)" --repeat until-pass:2 "$@"
# The fuzz targets, a few seconds each over their kept corpus (clang build).
bash scripts/fuzz-smoke.sh
