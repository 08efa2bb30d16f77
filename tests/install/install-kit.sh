#!/usr/bin/env bash
# Installs the kit from a build folder into PREFIX (emptied first), as a game's build machine
# would, and checks that a game sees only the entry headers. The tests that build games against
# the installed package share this prefix, so the kit is installed once per run, never built again.
#   install-kit.sh BUILD_DIR PREFIX CXX_COMPILER
set -euo pipefail
build="$1" prefix="$2" compiler="$3"

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

# The kit's own headers are not reachable by their tree paths from a game's include path.
if grep -q 'orvek/internal' "$prefix/lib/cmake/orvek/orvekTargets.cmake"; then
  echo "the package puts the kit's internal headers on a game's include path" >&2
  exit 1
fi
probe="$(mktemp --suffix=.cpp)"
trap 'rm -f "$probe"' EXIT
printf '#include "platform/foundation/Value.h"\n' >"$probe"
if "$compiler" -std=c++20 -fsyntax-only -I"$prefix/include" "$probe" 2>/dev/null; then
  echo "an internal header is reachable from <prefix>/include" >&2
  exit 1
fi
