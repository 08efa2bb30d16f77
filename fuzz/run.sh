#!/usr/bin/env bash
# Builds the fuzz targets with clang in a folder of their own and runs each one for a while from
# its seed corpus; exits non-zero when any input crashes, aborts, leaks or hangs a reader. Without
# clang and its libFuzzer runtime it says so and does nothing.
#   fuzz/run.sh            every target, ORVEK_FUZZ_SECONDS (default 5; 0 skips) seconds each
#   fuzz/run.sh json       one target
# ORVEK_FUZZ_BUILD_DIR picks the build folder (default build/fuzz-clang), ORVEK_JOBS the compile
# jobs. What a failing run found is kept in <build folder>/findings/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVEK_FUZZ_BUILD_DIR:-$root/build/fuzz-clang}"
seconds="${ORVEK_FUZZ_SECONDS:-5}"
jobs="${ORVEK_JOBS:-$(nproc)}"
if [ "$seconds" = 0 ]; then
  echo "fuzz: skipped (ORVEK_FUZZ_SECONDS=0)"
  exit 0
fi

probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  > "$probe/probe.cpp"
if ! command -v clang++ > /dev/null ||
   ! clang++ -fsanitize=fuzzer,address "$probe/probe.cpp" -o "$probe/probe" 2> /dev/null; then
  echo "fuzz: skipped, clang++ with libFuzzer is not installed (scripts/install-deps.sh adds it)"
  exit 0
fi

# Only the fuzz targets and the libraries they link are built here, several sources to a unit (a
# unity build, about three times faster): the ASan build compiles each source on its own.
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVEK_SANITIZE=ON -DORVEK_BUILD_FUZZ=ON -DORVEK_BUILD_TESTS=OFF -DORVEK_BUILD_BENCH=OFF \
  -DCMAKE_UNITY_BUILD=ON \
  > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target fuzz_all

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for corpus in "$root"/fuzz/corpus/*/; do
    names+=("$(basename "$corpus")")
  done
fi

findings="$build/findings"
mkdir -p "$findings"
failed=0
for name in "${names[@]}"; do
  # New inputs go to a scratch folder, so the seed corpus in the repository stays as it is.
  scratch="$probe/$name"
  mkdir -p "$scratch"
  log="$findings/$name.log"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/$name-" "$scratch" "$root/fuzz/corpus/$name" > "$log" 2>&1; then
    echo "fuzz_$name: $(grep -o 'Done [0-9]* runs' "$log" | tail -n 1), nothing found"
  else
    tail -n 80 "$log"
    echo "fuzz_$name: FAILED (the input is in $findings)"
    failed=1
  fi
done
exit "$failed"
