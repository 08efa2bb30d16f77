#!/usr/bin/env bash
# Configures, builds and runs the minimal game against the kit installed in PREFIX (by
# install-kit.sh) with find_package, with a reference account server on a loopback port, and
# checks that the package the game bought by touch reached its payment callback.
#   minimal-game-test.sh PREFIX GAME_SOURCE_DIR SERVER_PROGRAM CXX_COMPILER [COMPILER_LAUNCHER]
set -euo pipefail
prefix="$1" game="$2" server_program="$3" compiler="$4" launcher="${5:-}"

work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cmake -S "$game" -B "$work/game" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Debug \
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

"$work/game/minimal-game" "$url" | tee "$work/game.out"
# The package touched first is the catalogue's first, and a new play-now player had no coins.
expected='payment: com.kestova.orvek.coins100 credited, 100 coins'
if ! grep -qxF "$expected" "$work/game.out"; then
  echo "the game's payment callback did not say: $expected" >&2
  exit 1
fi
