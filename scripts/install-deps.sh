#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config make
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev nlohmann-json3-dev libglm-dev
  libsdl2-dev libegl-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libstb-dev fonts-dejavu-core
  libopenal-dev libenet-dev libcurl4-openssl-dev libcpp-httplib-dev
  libzip-dev libsqlite3-dev libssl-dev clang-format
  libpng-dev libturbojpeg0-dev libutf8proc-dev clang libfuzzer-14-dev libsecret-1-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
