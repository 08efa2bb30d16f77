#!/usr/bin/env bash
# What only an optimised build shows, checked on the least that shows it: the demo and the
# reference server in Release, in the demo's own build folder. scripts/demo.sh with a bundle the
# kit refuses (a NUL inside a string of OrvekConfig.plist) must end with the demo's message and
# exit status 1, not die of a signal; the two programs and the kit's libraries must hold no unwind
# entry that can lose an exception (scripts/check-unwind-tables.sh). Exits non-zero on a failure.
#
#   ORVEK_DEMO_BUILD_DIR   build folder (default build/demo-game, the one scripts/demo.sh uses)
#   ORVEK_JOBS             parallel build jobs (default: the number of processors)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVEK_DEMO_BUILD_DIR:-$root/build/demo-game}"
jobs="${ORVEK_JOBS:-$(nproc)}"
status=0

bundle="$(mktemp -d)"
trap 'rm -rf "$bundle"' EXIT
printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<plist version="1.0">' '<dict>' \
  '  <key>AppID</key>' >"$bundle/OrvekConfig.plist"
printf '  <string>demo\0game</string>\n</dict>\n</plist>\n' >>"$bundle/OrvekConfig.plist"
expected="orvek-demo: FAILED at step 1 (Start): the kit refused the bundle"
exitCode=0
output="$(ORVEK_DEMO_BUILD_DIR="$build" ORVEK_DEMO_BUILD_TYPE=Release \
  CMAKE_BUILD_PARALLEL_LEVEL="$jobs" ORVEK_DEMO_PASSWORD=unused \
  "$root/scripts/demo.sh" --bundle "$bundle" 2>&1)" || exitCode=$?
if [ "$exitCode" -eq 1 ] && grep -qF "$expected" <<<"$output"; then
  echo "the Release demo with a refused bundle: reported, exit status 1"
else
  echo "$output" | tail -n 30
  echo "the Release demo with a refused bundle: exit status $exitCode, where 1 and" \
    "\"$expected...\" were expected"
  status=1
fi

cmake --build "$build" -j "$jobs" --target orvek-account-server
"$root/scripts/check-unwind-tables.sh" "$build/examples/demo-game/orvek-demo" \
  "$build/tools/account-server/orvek-account-server" "$build/src/liborvek.a" \
  "$build"/platform/*/libplatform_*.a || status=1
exit "$status"
