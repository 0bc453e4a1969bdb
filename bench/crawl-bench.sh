#!/usr/bin/env bash
# Crawls a generated local site with brenvale-cli and with wget, side by side in one run, and
# prints for each, from nginx's access log: requests, distinct pages, 404s, repeated fetches,
# requests per page, pages per second, and the pages wget fetched that brenvale-cli missed; and
# beside the wall time the CPU time of the crawler's process (user + system) and per page.
#
#   bench/crawl-bench.sh [BUILD_DIR]           loopback (5,000 pages) and bandwidth-bound (500 pages)
#   bench/crawl-bench.sh scaling [BUILD_DIR]   CPU time per page of brenvale-cli at 1,000 to 20,000 pages
#
# BUILD_DIR defaults to build-release (configure it with -DCMAKE_BUILD_TYPE=Release). PAGES,
# THROTTLED_PAGES, RUNS (default 3) and THREADS (default 8) change the runs. Needs nginx and wget.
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

# log_since LINE: nginx's access log ("host uri status method" a line) from line LINE + 1 on.
log_since() { tail -n "+$(($1 + 1))" "$WORK/nginx/access.log"; }

# traffic LOGFILE: "requests distinct-pages 404s repeated" of one crawl's part of the log.
# Distinct pages are the distinct host and URI pairs answered 200; repeated fetches are the
# requests beyond the first for a host and URI, whatever the answer.
traffic() {
    awk '{ n++; key = $1 " " $2; if (seen[key]++) rep++; if ($3 == 200 && !ok[key]++) pages++; if ($3 == 404) nf++ }
         END { printf "%d %d %d %d\n", n, pages, nf, rep }' "$1"
}

# pages_of LOGFILE: the host and URI pairs answered 200, sorted.
pages_of() { awk '$3 == 200 { print $1 " " $2 }' "$1" | sort -u; }

# crawl_brenvale DEPTH LOGFILE: prints "seconds cpu-seconds" for one crawl of the site and leaves
# its part of nginx's log in LOGFILE.
crawl_brenvale() {
    new_search "$WORK/data" bench "http://$host/" "$1"
    local before times
    before=$(served)
    times=$({ time "$cli" --data-dir "$WORK/data" crawl bench --threads "$threads" 2>"$WORK/cli.log"; } 2>&1) ||
        { cat "$WORK/cli.log" >&2; return 1; }
    read -r real user sys <<<"$times"
    log_since "$before" >"$2"
    echo "$real $(calc "$user + $sys")"
}

# crawl_wget DEPTH LOGFILE: the same for wget, which crawls one page at a time.
crawl_wget() {
    local before times
    before=$(served)
    rm -rf "$WORK/wget"
    times=$({ time wget -r -l "$1" -e robots=off --delete-after -nd -q -P "$WORK/wget" "http://$host/"; } 2>&1) || true
    read -r real user sys <<<"$times"
    log_since "$before" >"$2"
    echo "$real $(calc "$user + $sys")"
}

calc() { awk "BEGIN { print $1 }"; }
rate() { calc "$1 / $2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# compare NAME PAGES THROTTLED: RUNS (default 3) runs, each brenvale-cli then wget on the same
# site; per run the traffic and the CPU time of each, then the medians and the median of the
# per-run ratios.
compare() {
    local name=$1 pages=$2 throttled=$3 depth runs=${RUNS:-3}
    rm -rf "$WORK/site"
    depth=$(gen_site "$WORK/site" "$pages" "$host" "localhost:$port")
    start_nginx "$WORK/site" "$port" "$throttled"
    printf '%s: %d generated pages, depth %d, %d runs side by side\n' "$name" "$pages" "$depth" "$runs"
    printf '  %-4s %-14s %8s %7s %9s %8s %6s %9s %8s %9s %9s %7s\n' run crawler seconds "cpu s" requests pages \
        404s repeated "req/page" pages/s "cpu ms/pg" missed
    : >"$WORK/rates"
    for run in $(seq "$runs"); do
        local bt wt bc wc br wr bcp wcp bstats wstats missed
        read -r bt bc < <(crawl_brenvale "$depth" "$WORK/b.log")
        read -r wt wc < <(crawl_wget "$depth" "$WORK/w.log")
        bstats=$(traffic "$WORK/b.log")
        wstats=$(traffic "$WORK/w.log")
        # Pages wget fetched that brenvale-cli did not.
        missed=$(comm -13 <(pages_of "$WORK/b.log") <(pages_of "$WORK/w.log") | wc -l)
        read -r breq bp bnf brep <<<"$bstats"
        read -r wreq wp wnf wrep <<<"$wstats"
        br=$(rate "$bp" "$bt")
        wr=$(rate "$wp" "$wt")
        # CPU milliseconds per page fetched with status 200.
        bcp=$(calc "$bc * 1000 / $bp")
        wcp=$(calc "$wc * 1000 / $wp")
        printf '  %-4d %-14s %8.2f %7.2f %9d %8d %6d %9d %8.3f %9.1f %9.3f %7d\n' "$run" "brenvale-cli" "$bt" "$bc" \
            "$breq" "$bp" "$bnf" "$brep" "$(rate "$breq" "$bp")" "$br" "$bcp" "$missed"
        printf '  %-4d %-14s %8.2f %7.2f %9d %8d %6d %9d %8.3f %9.1f %9.3f %7s\n' "$run" "wget -r" "$wt" "$wc" \
            "$wreq" "$wp" "$wnf" "$wrep" "$(rate "$wreq" "$wp")" "$wr" "$wcp" "-"
        echo "$br $wr $(rate "$br" "$wr") $bc $wc $bcp $wcp $(rate "$bcp" "$wcp")" >>"$WORK/rates"
    done
    stop_nginx
    col() { cut -d' ' -f"$1" "$WORK/rates" | median; }
    printf '  median pages/s: brenvale-cli %.1f (%d workers), wget %.1f; median ratio %.2f\n' \
        "$(col 1)" "$threads" "$(col 2)" "$(col 3)"
    printf '  median CPU s: brenvale-cli %.2f, wget %.2f; median CPU ms/page: brenvale-cli %.3f, wget %.3f;' \
        "$(col 4)" "$(col 5)" "$(col 6)" "$(col 7)"
    printf ' median ratio %.2f\n' "$(col 8)"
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
        read -r bt bc < <(crawl_brenvale "$depth" "$WORK/b.log")
        stop_nginx
        read -r _ bp _ _ <<<"$(traffic "$WORK/b.log")"
        printf '%8d %8.2f %10.2f %14.1f\n' "$bp" "$bt" "$bc" "$(calc "$bc * 1000000 / $bp")"
    done
fi
