#!/usr/bin/env bash
# Installs the kit from a build folder into a temporary prefix (no second build of the kit), then
# configures, builds and runs the minimal game against that prefix with find_package, with a
# reference account server on a loopback port.
#   install-test.sh BUILD_DIR GAME_SOURCE_DIR SERVER_PROGRAM CXX_COMPILER [COMPILER_LAUNCHER]
set -euo pipefail
build="$1" game="$2" server_program="$3" compiler="$4" launcher="${5:-}"

work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
# The kit's own headers are not reachable by their tree paths from a game's include path.
if grep -q 'orvek/internal' "$work/prefix/lib/cmake/orvek/orvekTargets.cmake"; then
  echo "the package puts the kit's internal headers on a game's include path" >&2
  exit 1
fi
printf '#include "platform/foundation/Value.h"\n' > "$work/internal.cpp"
if "$compiler" -std=c++20 -fsyntax-only -I"$work/prefix/include" "$work/internal.cpp" 2>/dev/null; then
  echo "an internal header is reachable from <prefix>/include" >&2
  exit 1
fi
cmake -S "$game" -B "$work/game" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" >/dev/null
cmake --build "$work/game"

"$server_program" --port 0 --app-id minimal-game --app-key secret >"$work/server.out" &
server_pid=$!
url=""
for _ in $(seq 100); do
  url="$(sed -n 's/^orvek-account-server listening on //p' "$work/server.out")"
  [[ -n "$url" ]] && break
  kill -0 "$server_pid" || { echo "the account server did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -n "$url" ]] || { echo "the account server did not say where it listens" >&2; exit 1; }

"$work/game/minimal-game" "$url"
