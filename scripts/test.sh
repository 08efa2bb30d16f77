#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# fuzzes each reader of outside input for a few seconds (fuzz/run.sh, with clang), runs every
# test with leak detection on, and then makes the checks only an optimised build can make
# (scripts/release-check.sh: the demo and the server in Release). Exits non-zero on any failure.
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
tests=passed
(cd "$build" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs") || tests=FAILED
# A second, small build: after the tests, so that it does not take their cores.
release=passed
"$root/scripts/release-check.sh" || release=FAILED
echo "tests: $tests; Release checks: $release"
[ "$tests" = passed ] && [ "$release" = passed ] || status=1
exit "$status"
