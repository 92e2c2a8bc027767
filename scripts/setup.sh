#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages,
# only where something is missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build ccache pkg-config
    clang libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxcb1-dev
    libtinyxml-dev libjsoncpp-dev rapidjson-dev zlib1g-dev libminizip-dev libssl-dev libcurl4-openssl-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    fonts-wqy-microhei
    microsocks ncat tinyproxy
    unicode-data python3 python3-xlrd
    qt6-translations-l10n
    xvfb openbox x11-utils xdotool
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
