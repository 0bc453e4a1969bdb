#!/usr/bin/env bash
# Installs the Debian 12 packages Brenvale builds, tests and benchmarks with; skips what is there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang-format
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins
    libcurl4-openssl-dev
    libgtest-dev libgmock-dev libcpp-httplib-dev libssl-dev zlib1g-dev openssl libbenchmark-dev
    fonts-dejavu-core
    nginx-light wget linux-perf
    help2man man-db bash-completion appstream desktop-file-utils dpkg-dev dbus-daemon
)
# `install-deps.sh bench` adds the real sites bench/real-sites.sh crawls and its peer, and the
# virtual X server bench/desktop-vs-cli.sh runs the desktop on.
if [ "${1:-}" = bench ]; then
    packages+=(python3.11-doc cmake-doc linkchecker xvfb xauth)
fi
# `install-deps.sh fuzz` adds clang and its sanitizer and libFuzzer runtimes for the fuzz build.
if [ "${1:-}" = fuzz ]; then
    packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q || true
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
