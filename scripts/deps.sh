#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Quiet and quick when all is there.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  libboost1.74-dev libboost-serialization1.74-dev libboost-iostreams1.74-dev
  libboost-thread1.74-dev libboost-system1.74-dev
  libsqlite3-dev zlib1g-dev libenet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
