#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# fuzzes each reader of outside input for a few seconds (fuzz/run.sh, with clang), and runs every
# test with leak detection on. Exits non-zero on any failure.
# ORVEK_BUILD_DIR picks the build folder (default build/asan), ORVEK_JOBS the parallel jobs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${ORVEK_BUILD_DIR:-$root/build/asan}"
jobs="${ORVEK_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DORVEK_SANITIZE=ON
cmake --build "$build" -j "$jobs"

status=0
"$root/fuzz/run.sh" || status=1
# The tests run last, so that their summary closes the output.
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" || status=1
exit "$status"
