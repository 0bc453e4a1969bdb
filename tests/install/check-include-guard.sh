#!/usr/bin/env bash
# The include guard (cmake/CheckIncludes.cmake with the real folder table) against small trees:
# each case writes its files into a fresh root and says whether the guard must refuse it.
#   check-include-guard.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# case NAME EXPECT(pass|fail) FILE=TEXT...
case_() {
    local name=$1 expect=$2
    shift 2
    local root="$work/$name"
    mkdir -p "$root"
    for entry in "$@"; do
        mkdir -p "$root/$(dirname "${entry%%=*}")"
        printf '%b\n' "${entry#*=}" >"$root/${entry%%=*}"
    done
    local got=pass
    cmake -DROOT="$root" -DLAYERS_FILE="$source_dir/cmake/FolderLayers.cmake" \
        -P "$source_dir/cmake/CheckIncludes.cmake" >"$root.log" 2>&1 || got=fail
    if [ "$got" != "$expect" ]; then
        echo "FAIL $name: expected $expect, got $got" >&2
        cat "$root.log" >&2
        failures=$((failures + 1))
    fi
}

case_ allowed pass 'engine/a.cpp=#include "engine/b.h"\n#include "store/c.h"\n#include <curl/curl.h>\n#include <QString>'
case_ quoted-upward fail 'engine/a.cpp=#include "views/X.h"'
case_ angled-upward fail 'engine/a.cpp=#include <views/X.h>'
case_ angled-sideways fail 'search/a.cpp=#include <engine/CPageParser.h>'
case_ widgets-in-core fail 'store/a.h=#include <QtWidgets/QWidget>'
case_ unlisted-folder fail 'newdir/a.cpp=int x;'
case_ unlisted-subfolder fail 'engine/extra/a.cpp=int x;'
case_ others-and-builds pass 'tests/a.cpp=#include <views/X.h>' 'bench/b.cpp=int y;' \
    'build-x/CMakeCache.txt=' 'build-x/gen/c.cpp=int z;'

[ "$failures" -eq 0 ] || exit 1
echo "check-include-guard: every case as expected"
