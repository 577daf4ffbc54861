#!/usr/bin/env bash
# Installs every Debian package Nerivo needs to build, test and run.
# Idempotent: it checks first and installs only what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libsdl2-dev libfreetype-dev libbox2d-dev libepoxy-dev libopenal-dev libstb-dev libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonttools
    xvfb xauth libgl1-mesa-dri libegl1 libegl-dev libegl-mesa0 libgles2
    clang libclang-rt-14-dev clang-format
    mono-runtime mono-mcs
    libcpp-httplib-dev nlohmann-json3-dev libhiredis-dev libssl-dev redis-server
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all packages present"
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages; run:"
    echo "sudo apt-get install -y ${missing[*]}"
    exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y "${missing[@]}"
