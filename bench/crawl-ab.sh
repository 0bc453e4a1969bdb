#!/usr/bin/env bash
# Crawls one generated local site (served by nginx on 127.0.0.1) with two builds of brenvale-cli,
# alternating A and B for a number of rounds in the same run, and prints each crawl's pages per
# second, the medians and the ratio B / A. Meant for "does this change slow the crawl down": A is
# a build of the base commit, B the build with the change.
#
#   bench/crawl-ab.sh BUILD_A BUILD_B [ROUNDS]   (ROUNDS default 5; PAGES default 2000; THREADS 8)
#
# Extra arguments for B's crawl command go in B_ARGS (for example B_ARGS="--host-delay 0").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-common.sh"

cli_a="$(cd "$1" && pwd)/cli/brenvale-cli"
cli_b="$(cd "$2" && pwd)/cli/brenvale-cli"
rounds=${3:-5}
pages=${PAGES:-2000}
threads=${THREADS:-8}
for cli in "$cli_a" "$cli_b"; do [ -x "$cli" ] || { echo "no $cli; build it first" >&2; exit 1; }; done

WORK=$(mktemp -d)
trap 'stop_nginx; rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config"
TIMEFORMAT='%R'
port=$(free_port)
host="127.0.0.1:$port"
depth=$(gen_site "$WORK/site" "$pages" "$host" "localhost:$port")
start_nginx "$WORK/site" "$port" 0

# crawl CLI [ARGS...]: prints "requests seconds errors" for one crawl from scratch.
crawl() {
    local cli=$1
    shift
    new_search "$WORK/data" bench "http://$host/" "$depth"
    local before seconds
    before=$(served)
    seconds=$({ time "$cli" --data-dir "$WORK/data" crawl bench --threads "$threads" "$@" 2>"$WORK/cli.log"; } 2>&1) ||
        { cat "$WORK/cli.log" >&2; return 1; }
    # Records that ended with an error: Code, the third number from the end of a stored record, is
    # not 0 (counted from the end, since texts may hold the delimiter).
    local errors
    errors=$(tr -d '\r' <"$WORK/data/URLList.csv" |
        awk -F';' '$(NF-2) ~ /^[0-9]+$/ && $(NF-2) != "0" { n++ } END { print n + 0 }')
    echo "$(($(served) - before)) $seconds $errors"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$WORK/a.rates"
: >"$WORK/b.rates"
printf '%5s %28s %28s\n' round "A: requests s errors pages/s" "B: requests s errors pages/s"
for round in $(seq "$rounds"); do
    read -r ap at ae < <(crawl "$cli_a")
    # shellcheck disable=SC2086
    read -r bp bt be < <(crawl "$cli_b" ${B_ARGS:-})
    ar=$(awk "BEGIN { print $ap / $at }")
    br=$(awk "BEGIN { print $bp / $bt }")
    echo "$ar" >>"$WORK/a.rates"
    echo "$br" >>"$WORK/b.rates"
    printf '%5d %8d %7.2f %4d %7.1f %8d %7.2f %4d %7.1f\n' "$round" "$ap" "$at" "$ae" "$ar" "$bp" "$bt" "$be" "$br"
done
ma=$(median <"$WORK/a.rates")
mb=$(median <"$WORK/b.rates")
printf 'median pages/s: A %.1f, B %.1f; ratio B/A %.3f (%d pages, depth %d, %d workers)\n' \
    "$ma" "$mb" "$(awk "BEGIN { print $mb / $ma }")" "$pages" "$depth" "$threads"
