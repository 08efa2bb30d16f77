#!/usr/bin/env bash
# Installs what is missing, builds the demo game and runs it: a game that links the kit walks the
# main road (silent login, launcher, login screen, play now, store, coin payment, logout, password
# login) against the reference account server, printing each step. Options go to the demo
# (scripts/demo.sh --help). Exits with the demo's status: 0 when the road is complete.
#
#   ORVEK_DEMO_BUILD_DIR   build folder (default build/demo-game)
#   ORVEK_DEMO_BUILD_TYPE  Release (default) or Debug
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${ORVEK_DEMO_BUILD_DIR:-$root/build/demo-game}"
type="${ORVEK_DEMO_BUILD_TYPE:-Release}"
echo "building the demo ($type) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="$type" -DORVEK_BUILD_TESTS=OFF \
  -DORVEK_BUILD_BENCH=OFF --log-level=WARNING >/dev/null
cmake --build "$build" -j "$(nproc)" --target orvek-demo
exec "$build/examples/demo-game/orvek-demo" "$@"
