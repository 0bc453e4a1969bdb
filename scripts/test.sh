#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything with warnings as errors, runs
# every test through CTest, then makes the Debian package and installs, runs and removes it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVALE_WERROR=ON
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --timeout 300
scripts/check-package.sh build
