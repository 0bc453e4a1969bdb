#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts Brenvale.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
if [ -x build/shell/ui/brenvale ]; then
    exec build/shell/ui/brenvale "$@"
fi
exec build/cli/brenvale-cli --help
