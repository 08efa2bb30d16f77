#!/usr/bin/env bash
# Builds every C++ and CMake code block of the README against the kit installed in PREFIX (by
# install-kit.sh), as a game that copied them would.
#   readme-blocks-test.sh PREFIX README GAME_NAMES_HEADER CXX_COMPILER [COMPILER_LAUNCHER]
#
# The rule, so that the README's blocks stay snippets a reader can copy:
# - the CMake blocks (```cmake), in their order, are the game's CMakeLists.txt after
#   `add_executable(mygame main.cpp)`: they find the package and link it to `mygame`;
# - each C++ block (```cpp) becomes the body of a function of its own in main.cpp; its #include
#   lines go to the top of the file, and may name only the entry headers (those installed as
#   <prefix>/include/orvek/*.h: <orvek/Kit.h>, <orvek/Host.h>, <orvek/Events.h>,
#   <orvek/Services.h>) and standard headers;
# - what the blocks leave to the game (its folders, its functions, the touch point, the keyboard's
#   text) is declared by GAME_NAMES_HEADER, which reads nothing of the kit but the entry headers;
# - the game compiles warning-free (-Wall -Wextra -Werror) and links.
set -euo pipefail
prefix="$(realpath "$1")" readme="$(realpath "$2")" game_names="$(realpath "$3")"
compiler="$4" launcher="${5:-}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/blocks"

# Each fenced block to blocks/NNN.cpp or blocks/NNN.cmake, numbered in README order.
awk -v out="$work/blocks" '
  /^```/ {
    if (file) { close(file); file = ""; next }
    kind = substr($0, 4)
    sub(/[ \t].*$/, "", kind)
    if (kind == "cpp" || kind == "c++") ext = "cpp"
    else if (kind == "cmake") ext = "cmake"
    else { skipping = !skipping; next }
    file = sprintf("%s/%03d.%s", out, ++n, ext)
    printf "" > file
    # Where the block starts, so that the compiler points into the README.
    print NR + 1 > (file ".line")
    close(file ".line")
    next
  }
  skipping { next }
  file { print >> file }
' "$readme"

shopt -s nullglob
cpp_blocks=("$work"/blocks/*.cpp)
cmake_blocks=("$work"/blocks/*.cmake)
if (( ${#cpp_blocks[@]} == 0 || ${#cmake_blocks[@]} == 0 )); then
  echo "$readme: found ${#cpp_blocks[@]} C++ and ${#cmake_blocks[@]} CMake blocks; expected both" >&2
  exit 1
fi

# The entry headers are what the package installed beside include/orvek/internal.
entry_headers=()
for header in "$prefix"/include/orvek/*.h; do
  entry_headers+=("$(basename "$header" .h)")
done
if (( ${#entry_headers[@]} == 0 )); then
  echo "$prefix/include/orvek holds no entry header" >&2
  exit 1
fi
entry_pattern="$(IFS='|'; echo "${entry_headers[*]}")"

status=0
for block in "${cpp_blocks[@]}"; do
  while IFS= read -r line; do
    if ! [[ "$line" =~ ^#include\ \<(orvek/($entry_pattern)\.h|[a-z_]+)\>$ ]]; then
      echo "README block $(basename "$block" .cpp) includes $line: a game has only the entry headers" >&2
      status=1
    fi
  done < <(grep '^[[:space:]]*#[[:space:]]*include' "$block" || true)
done
(( status == 0 )) || exit 1

mkdir "$work/game"
{
  echo "// Made from the C++ blocks of $readme."
  printf '#include <orvek/%s.h>\n' "${entry_headers[@]}"
  cat "${cpp_blocks[@]}" | grep '^#include' | sort -u
  echo "#include \"$game_names\""
  for block in "${cpp_blocks[@]}"; do
    echo
    echo "void readmeBlock$(basename "$block" .cpp)() {"
    echo "#line $(cat "$block.line") \"$readme\""
    # Include lines stay as empty lines, so that the line numbers stay the README's.
    sed 's/^#include.*$//' "$block"
    echo "}"
  done
  echo
  echo "int main() { return 0; }"
} >"$work/game/main.cpp"

{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(readme_game LANGUAGES CXX)"
  echo "add_executable(mygame main.cpp)"
  cat "${cmake_blocks[@]}"
  echo "target_compile_options(mygame PRIVATE -Wall -Wextra -Werror)"
} >"$work/game/CMakeLists.txt"

if ! cmake -S "$work/game" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Debug \
       -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" >"$work/configure.log" 2>&1 ||
   ! cmake --build "$work/build" >"$work/build.log" 2>&1; then
  cat "$work/configure.log" "$work/build.log" >&2 2>/dev/null || true
  echo "--- the game made from the README: CMakeLists.txt" >&2
  cat -n "$work/game/CMakeLists.txt" >&2
  echo "--- main.cpp" >&2
  cat -n "$work/game/main.cpp" >&2
  exit 1
fi
echo "built ${#cpp_blocks[@]} C++ and ${#cmake_blocks[@]} CMake blocks of $readme"
