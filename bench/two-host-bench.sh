#!/usr/bin/env bash
# A crawl of two hosts where one asks for a delay: host A (a few pages, robots.txt with
# "Crawl-delay: 0.5") links to host B (a generated site of PAGES pages, no robots.txt), both served
# by nginx on 127.0.0.1. Prints host B's pages per second crawled alone and crawled beside A, in
# the same run, ROUNDS times, and the medians: with no head-of-line blocking B keeps its speed.
#
#   bench/two-host-bench.sh [BUILD_DIR] [ROUNDS]   (BUILD_DIR default build-release; PAGES 2000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-common.sh"

build=$(cd "${1:-$here/../build-release}" && pwd)
rounds=${2:-5}
cli="$build/cli/brenvale-cli"
pages=${PAGES:-2000}
threads=${THREADS:-8}
[ -x "$cli" ] || { echo "no brenvale-cli in $build; build it first" >&2; exit 1; }

ROOT=$(mktemp -d)
trap 'WORK=$ROOT/a stop_nginx; WORK=$ROOT/b stop_nginx; rm -rf "$ROOT"' EXIT
export XDG_CONFIG_HOME="$ROOT/config"
TIMEFORMAT='%R'

port_b=$(free_port)
depth=$(gen_site "$ROOT/site-b" "$pages" "127.0.0.1:$port_b" "localhost:$port_b")
port_a=$(free_port)
while [ "$port_a" = "$port_b" ]; do port_a=$(free_port); done
mkdir -p "$ROOT/site-a"
printf 'User-agent: *\nCrawl-delay: 0.5\n' >"$ROOT/site-a/robots.txt"
{
    echo "<title>A</title><a href=\"http://127.0.0.1:$port_b/\">B</a>"
    for i in $(seq 8); do
        echo "<a href=\"/a$i.html\">a$i</a>"
        echo "<title>a$i</title>" >"$ROOT/site-a/a$i.html"
    done
} >"$ROOT/site-a/index.html"
# nginx's workers may run as nobody: they must be able to read both sites.
chmod -R a+rX "$ROOT"
WORK=$ROOT/b start_nginx "$ROOT/site-b" "$port_b" 0
WORK=$ROOT/a start_nginx "$ROOT/site-a" "$port_a" 0

served_b() { WORK=$ROOT/b served; }

# crawl_b START DEPTH: crawls from START with robots.txt respected; prints "B-pages B-seconds
# total-seconds", B's time being when its request count stopped growing (sampled every 50 ms).
crawl_b() {
    new_search "$ROOT/data" bench "$1" "$2"
    local before start last count t_last now
    before=$(served_b)
    start=$(date +%s.%N)
    "$cli" --data-dir "$ROOT/data" crawl bench --threads "$threads" --robots on --pages-per-host 1000000 \
        2>"$ROOT/cli.log" &
    local pid=$!
    last=$before
    t_last=$start
    while kill -0 "$pid" 2>/dev/null; do
        sleep 0.05
        count=$(served_b)
        now=$(date +%s.%N)
        if [ "$count" != "$last" ]; then
            last=$count
            t_last=$now
        fi
    done
    wait "$pid" || { cat "$ROOT/cli.log" >&2; return 1; }
    count=$(served_b)
    if [ "$count" != "$last" ]; then
        last=$count
        t_last=$(date +%s.%N)
    fi
    now=$(date +%s.%N)
    echo "$((last - before)) $(awk "BEGIN { print $t_last - $start }") $(awk "BEGIN { print $now - $start }")"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: >"$ROOT/alone"
: >"$ROOT/beside"
printf '%5s %34s %44s\n' round "B alone: pages s pages/s" "B beside A: pages s pages/s (crawl s)"
for round in $(seq "$rounds"); do
    read -r p1 t1 _ < <(crawl_b "http://127.0.0.1:$port_b/" "$depth")
    read -r p2 t2 total < <(crawl_b "http://127.0.0.1:$port_a/" "$((depth + 1))")
    r1=$(awk "BEGIN { print $p1 / $t1 }")
    r2=$(awk "BEGIN { print $p2 / $t2 }")
    echo "$r1" >>"$ROOT/alone"
    echo "$r2" >>"$ROOT/beside"
    printf '%5d %10d %8.2f %10.1f %14d %8.2f %10.1f (%5.2f)\n' "$round" "$p1" "$t1" "$r1" "$p2" "$t2" "$r2" "$total"
done
m1=$(median <"$ROOT/alone")
m2=$(median <"$ROOT/beside")
printf 'median B pages/s: alone %.1f, beside A %.1f; ratio %.3f (%d pages, %d workers; A: 9 pages, Crawl-delay 0.5 s)\n' \
    "$m1" "$m2" "$(awk "BEGIN { print $m2 / $m1 }")" "$pages" "$threads"
