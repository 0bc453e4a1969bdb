#!/usr/bin/env bash
# Crawls a generated local site with brenvale-cli and with wget, side by side in one run, and
# prints pages per second for each and their ratio.
#
#   bench/crawl-bench.sh [BUILD_DIR]           loopback (5,000 pages) and bandwidth-bound (500 pages)
#   bench/crawl-bench.sh scaling [BUILD_DIR]   CPU time per page of brenvale-cli at 1,000 to 20,000 pages
#
# BUILD_DIR defaults to build-release (configure it with -DCMAKE_BUILD_TYPE=Release). PAGES,
# THROTTLED_PAGES and THREADS (default 8) change the runs. Needs nginx and wget.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-common.sh"

mode=compare
if [ "${1:-}" = scaling ]; then
    mode=scaling
    shift
fi
build=$(cd "${1:-$here/../build-release}" && pwd)
cli="$build/cli/brenvale-cli"
[ -x "$cli" ] || { echo "no brenvale-cli in $build; build it first" >&2; exit 1; }
threads=${THREADS:-8}

WORK=$(mktemp -d)
trap 'stop_nginx; rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config"
TIMEFORMAT='%R %U %S'

port=$(free_port)
host="127.0.0.1:$port"

# crawl_brenvale DEPTH: prints "pages seconds cpu-seconds" for one crawl of the site.
crawl_brenvale() {
    new_search "$WORK/data" bench "http://$host/" "$1"
    local before times
    before=$(served)
    times=$({ time "$cli" --data-dir "$WORK/data" crawl bench --threads "$threads" 2>"$WORK/cli.log"; } 2>&1) ||
        { cat "$WORK/cli.log" >&2; return 1; }
    read -r real user sys <<<"$times"
    echo "$(($(served) - before)) $real $(calc "$user + $sys")"
}

# crawl_wget DEPTH: the same for wget, which crawls one page at a time.
crawl_wget() {
    local before times
    before=$(served)
    times=$({ time wget -r -l "$1" -e robots=off --delete-after -nd -q -P "$WORK/wget" "http://$host/"; } 2>&1) || true
    read -r real user sys <<<"$times"
    echo "$(($(served) - before)) $real"
}

calc() { awk "BEGIN { print $1 }"; }
rate() { calc "$1 / $2"; }

# compare NAME PAGES THROTTLED
compare() {
    local name=$1 pages=$2 throttled=$3 depth
    rm -rf "$WORK/site"
    depth=$(gen_site "$WORK/site" "$pages" "$host" "localhost:$port")
    start_nginx "$WORK/site" "$port" "$throttled"
    read -r bp bt _ < <(crawl_brenvale "$depth")
    read -r wp wt < <(crawl_wget "$depth")
    stop_nginx
    local br wr
    br=$(rate "$bp" "$bt")
    wr=$(rate "$wp" "$wt")
    printf '%-16s %6d pages, depth %d\n' "$name" "$pages" "$depth"
    printf '  brenvale-cli (%d workers): %6d pages in %6.2f s = %8.1f pages/s\n' "$threads" "$bp" "$bt" "$br"
    printf '  wget -r:                   %6d pages in %6.2f s = %8.1f pages/s\n' "$wp" "$wt" "$wr"
    printf '  ratio: %.2f\n' "$(calc "$br / $wr")"
}

if [ "$mode" = compare ]; then
    compare loopback "${PAGES:-5000}" 0
    compare "limit_rate 200k" "${THROTTLED_PAGES:-500}" 1
else
    printf '%8s %8s %10s %14s\n' pages seconds cpu-seconds "cpu-us/page"
    for pages in 1000 5000 20000; do
        rm -rf "$WORK/site"
        depth=$(gen_site "$WORK/site" "$pages" "$host" "localhost:$port")
        start_nginx "$WORK/site" "$port" 0
        read -r bp bt bc < <(crawl_brenvale "$depth")
        stop_nginx
        printf '%8d %8.2f %10.2f %14.1f\n' "$bp" "$bt" "$bc" "$(calc "$bc * 1000000 / $bp")"
    done
fi
