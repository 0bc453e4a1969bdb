#!/usr/bin/env bash
# Crawls one generated local site (served by nginx on 127.0.0.1) with two builds of brenvale-cli,
# alternating A and B for a number of rounds in the same run, and prints each crawl's pages per
# second and processor time per page, the medians and the ratios B / A. On a shared machine the
# processor time is the steadier of the two. Meant for "does this change slow the crawl down": A is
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
TIMEFORMAT='%R %U %S'
port=$(free_port)
host="127.0.0.1:$port"
depth=$(gen_site "$WORK/site" "$pages" "$host" "localhost:$port")
start_nginx "$WORK/site" "$port" 0

# crawl CLI [ARGS...]: prints "requests seconds cpu-seconds errors" for one crawl from scratch.
crawl() {
    local cli=$1
    shift
    new_search "$WORK/data" bench "http://$host/" "$depth"
    local before times real user sys
    before=$(served)
    times=$({ time "$cli" --data-dir "$WORK/data" crawl bench --threads "$threads" "$@" 2>"$WORK/cli.log"; } 2>&1) ||
        { cat "$WORK/cli.log" >&2; return 1; }
    read -r real user sys <<<"$times"
    # Records that ended with an error: their Code is not 0. The column is found by its name in the
    # header and counted from the end of a row, since texts may hold the delimiter.
    local errors
    errors=$(tr -d '\r' <"$WORK/data/URLList.csv" |
        awk -F';' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "Code") back = NF - i; next }
                   $(NF - back) ~ /^[0-9]+$/ && $(NF - back) != "0" { n++ } END { print n + 0 }')
    echo "$(($(served) - before)) $real $(awk "BEGIN { print $user + $sys }") $errors"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$WORK/a.rates"
: >"$WORK/b.rates"
: >"$WORK/a.cpu"
: >"$WORK/b.cpu"
printf '%5s %37s %37s\n' round "A: requests s errors pages/s cpu-us/page" "B: requests s errors pages/s cpu-us/page"
for round in $(seq "$rounds"); do
    # Each round swaps which goes first, so that neither profits from the other's warm-up.
    if [ $((round % 2)) = 1 ]; then
        read -r ap at ac ae < <(crawl "$cli_a")
        # shellcheck disable=SC2086
        read -r bp bt bc be < <(crawl "$cli_b" ${B_ARGS:-})
    else
        # shellcheck disable=SC2086
        read -r bp bt bc be < <(crawl "$cli_b" ${B_ARGS:-})
        read -r ap at ac ae < <(crawl "$cli_a")
    fi
    ar=$(awk "BEGIN { print $ap / $at }")
    br=$(awk "BEGIN { print $bp / $bt }")
    au=$(awk "BEGIN { print $ac * 1000000 / $ap }")
    bu=$(awk "BEGIN { print $bc * 1000000 / $bp }")
    echo "$ar" >>"$WORK/a.rates"
    echo "$br" >>"$WORK/b.rates"
    echo "$au" >>"$WORK/a.cpu"
    echo "$bu" >>"$WORK/b.cpu"
    printf '%5d %8d %7.2f %4d %7.1f %7.1f %8d %7.2f %4d %7.1f %7.1f\n' "$round" "$ap" "$at" "$ae" "$ar" "$au" \
        "$bp" "$bt" "$be" "$br" "$bu"
done
ma=$(median <"$WORK/a.rates")
mb=$(median <"$WORK/b.rates")
ca=$(median <"$WORK/a.cpu")
cb=$(median <"$WORK/b.cpu")
printf 'median pages/s: A %.1f, B %.1f; ratio B/A %.3f\n' "$ma" "$mb" "$(awk "BEGIN { print $mb / $ma }")"
printf 'median cpu-us/page: A %.1f, B %.1f; ratio B/A %.3f\n' "$ca" "$cb" "$(awk "BEGIN { print $cb / $ca }")"
printf '(%d pages, depth %d, %d workers, %d rounds, A and B in turn, first one then the other)\n' "$pages" "$depth" "$threads" "$rounds"
