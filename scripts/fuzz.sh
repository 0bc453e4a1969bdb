#!/usr/bin/env bash
# Builds one fuzz target with clang in build-fuzz/ and runs it under the address and undefined-
# behaviour sanitizers, from its seeds and past findings, growing its working corpus in
# fuzz-corpora/<Target>/ (not kept in git). Findings are written to fuzz-findings/.
# Usage: scripts/fuzz.sh Target [seconds, 600 by default] [more libFuzzer options]
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?"usage: scripts/fuzz.sh Target [seconds] [libFuzzer options]"}
seconds=${2:-600}
shift $(($# >= 2 ? 2 : 1))

if [ ! -f build-fuzz/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DBRENVALE_BUILD_FUZZ=ON \
        -DBRENVALE_BUILD_TESTS=OFF -DBRENVALE_BUILD_BENCH=OFF
fi
cmake --build build-fuzz --target "$target"

inputs=("fuzz-corpora/$target" "fuzz/seeds/$target")
[ -d "fuzz/repro/$target" ] && inputs+=("fuzz/repro/$target")
options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="fuzz-findings/$target-")
[ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
mkdir -p "fuzz-corpora/$target" fuzz-findings
exec nice -n 10 "build-fuzz/fuzz/$target" "${options[@]}" "$@" "${inputs[@]}"
