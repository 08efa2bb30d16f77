#!/usr/bin/env bash
# Installs the Debian packages the kit, its tests and its tools need.
# Safe to run twice: it updates the package lists once and installs only what is missing.
set -euo pipefail

packages=(
  cmake g++ pkg-config ccache
  # lld links the test programs several times faster than the default linker.
  lld
  # clang and its runtimes (libFuzzer among them) build the fuzz targets.
  clang libclang-rt-14-dev
  libcurl4-openssl-dev nlohmann-json3-dev libssl-dev libplist-dev libcpp-httplib-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The renderer of the screens: cairo and pango, fonts found through fontconfig (DejaVu covers
  # Vietnamese; the emoji a player types come from the colour emoji font).
  libcairo2-dev libpango1.0-dev fontconfig fonts-dejavu-core fonts-noto-color-emoji
  # Pictures from the bundle and the account server are decoded with libpng (cairo needs it too).
  libpng-dev
  # Locale sources: a test builds a Turkish locale to prove signing ignores the game's locale.
  locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
