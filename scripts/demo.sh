#!/usr/bin/env bash
# Installs what is missing, builds the demo game and runs it: a game that links the kit walks the
# main road against the reference account server, printing each step and every game callback:
# silent login, the launcher and the login screen, play now, then the main panel through every
# tab (the account, a package bought on the store tab, a coin payment, the trade history and its
# second page, a message's body, both support forms sent), a profile edit and the sign-out, a
# password login, the support screen the game opens, and the remembered account. Options go to
# the demo (scripts/demo.sh --help): --screens DIR draws the window into a PNG at the end of
# every step, --verbose also prints each screen as text and the log. Exits with the demo's
# status: 0 when the road is complete.
#
#   ORVEK_DEMO_BUILD_DIR         build folder (default build/demo-game)
#   ORVEK_DEMO_BUILD_TYPE        Release (default) or Debug
#   CMAKE_BUILD_PARALLEL_LEVEL   parallel build jobs (default: the number of processors)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
echo "checking the build dependencies (Debian packages; installs only what is missing)"
"$root/scripts/install-deps.sh"
build="${ORVEK_DEMO_BUILD_DIR:-$root/build/demo-game}"
type="${ORVEK_DEMO_BUILD_TYPE:-Release}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
echo "configuring and building the demo ($type, $jobs jobs) in $build; the first build compiles" \
  "the whole kit and takes a few minutes"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="$type" -DORVEK_BUILD_TESTS=OFF \
  -DORVEK_BUILD_BENCH=OFF --log-level=WARNING >/dev/null
cmake --build "$build" -j "$jobs" --target orvek-demo
echo "running the demo"
exec "$build/examples/demo-game/orvek-demo" "$@"
