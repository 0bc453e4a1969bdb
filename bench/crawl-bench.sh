#!/usr/bin/env bash
# Crawls a generated local site with brenvale-cli and with wget, side by side in one run, and
# prints for each, from nginx's access log: requests, distinct pages, 404s, repeated fetches,
# requests per page, the kilobytes of bodies received, pages per second, and the pages wget
# fetched that brenvale-cli missed; and beside the wall time the CPU time of the crawler's
# process (user + system) and per page.
#
#   bench/crawl-bench.sh [BUILD_DIR]           loopback (5,000 pages), bandwidth-bound (500 pages),
#                                              and bandwidth-bound serving gzip (500 pages):
#                                              brenvale-cli with and without --compressed off
#                                              beside wget --compression=auto
#   bench/crawl-bench.sh scaling [BUILD_DIR]   CPU time per page of brenvale-cli at 1,000 to 20,000 pages
#
# BUILD_DIR defaults to build-release (configure it with -DCMAKE_BUILD_TYPE=Release). PAGES,
# THROTTLED_PAGES, RUNS (default 3) and THREADS (default 8) change the runs; ONLY=loopback,
# limited or gzip runs one comparison. Needs nginx and wget.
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

# traffic LOGFILE: "requests distinct-pages 404s repeated body-bytes" of one crawl's part of the
# log. Distinct pages are the distinct host and URI pairs answered 200; repeated fetches are the
# requests beyond the first for a host and URI, whatever the answer; body bytes are what nginx
# sent, compressed when it sent the gzip form.
traffic() {
    awk '{ n++; key = $1 " " $2; if (seen[key]++) rep++; if ($3 == 200 && !ok[key]++) pages++; if ($3 == 404) nf++
           bytes += $5 }
         END { printf "%d %d %d %d %d\n", n, pages, nf, rep, bytes }' "$1"
}

# pages_of LOGFILE: the host and URI pairs answered 200, sorted.
pages_of() { awk '$3 == 200 { print $1 " " $2 }' "$1" | sort -u; }

# crawl_brenvale DEPTH LOGFILE [OPTION...]: prints "seconds cpu-seconds" for one crawl of the site
# and leaves its part of nginx's log in LOGFILE.
crawl_brenvale() {
    local depth=$1 log=$2
    shift 2
    new_search "$WORK/data" bench "http://$host/" "$depth"
    local before times
    before=$(served)
    times=$({ time "$cli" --data-dir "$WORK/data" crawl bench --threads "$threads" "$@" 2>"$WORK/cli.log"; } 2>&1) ||
        { cat "$WORK/cli.log" >&2; return 1; }
    read -r real user sys <<<"$times"
    log_since "$before" >"$log"
    echo "$real $(calc "$user + $sys")"
}

# crawl_wget DEPTH LOGFILE [OPTION...]: the same for wget, which crawls one page at a time.
crawl_wget() {
    local depth=$1 log=$2
    shift 2
    local before times
    before=$(served)
    rm -rf "$WORK/wget"
    times=$({ time wget -r -l "$depth" -e robots=off --delete-after -nd -q -P "$WORK/wget" "$@" "http://$host/"; } 2>&1) ||
        true
    read -r real user sys <<<"$times"
    log_since "$before" >"$log"
    echo "$real $(calc "$user + $sys")"
}

# The crawlers a comparison runs, by name: what each runs and the label it is printed with.
crawl_with() {
    case $1 in
        brenvale) crawl_brenvale "$2" "$3" ;;
        brenvale-plain) crawl_brenvale "$2" "$3" --compressed off ;;
        wget) crawl_wget "$2" "$3" ;;
        wget-gzip) crawl_wget "$2" "$3" --compression=auto ;;
    esac
}
label_of() {
    case $1 in
        brenvale) echo "brenvale-cli" ;;
        brenvale-plain) echo "brenvale-cli --compressed off" ;;
        wget) echo "wget -r" ;;
        wget-gzip) echo "wget -r --compression=auto" ;;
    esac
}

calc() { awk "BEGIN { print $1 }"; }
rate() { calc "$1 / $2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# compare NAME PAGES THROTTLED CRAWLER...: RUNS (default 3) runs, each crawler after the other on
# the same site; per run the traffic and the CPU time of each, then the medians and the medians
# of the per-run ratios of the first crawler to each other one. The last crawler is the peer:
# "missed" counts the pages it fetched that a crawler before it did not.
compare() {
    local name=$1 pages=$2 throttled=$3 depth runs=${RUNS:-3}
    shift 3
    local crawlers=("$@") peer=${!#}
    rm -rf "$WORK/site"
    if [ "$throttled" = gzip ]; then
        # Text that compresses as real pages do, to about half.
        depth=$(gen_site "$WORK/site" "$pages" "$host" "localhost:$port" varied)
        gzip_site "$WORK/site"
    else
        depth=$(gen_site "$WORK/site" "$pages" "$host" "localhost:$port")
    fi
    start_nginx "$WORK/site" "$port" "$throttled"
    printf '%s: %d generated pages, depth %d, %d runs side by side\n' "$name" "$pages" "$depth" "$runs"
    printf '  %-4s %-29s %8s %7s %9s %8s %6s %9s %8s %10s %9s %9s %7s\n' run crawler seconds "cpu s" requests pages \
        404s repeated "req/page" "KB recv" pages/s "cpu ms/pg" missed
    rm -f "$WORK"/rates.*
    for run in $(seq "$runs"); do
        local crawler t c req p nf rep bytes missed r cpp
        for crawler in "${crawlers[@]}"; do
            read -r t c < <(crawl_with "$crawler" "$depth" "$WORK/$crawler.log")
            echo "$t $c $(traffic "$WORK/$crawler.log")" >"$WORK/run.$crawler"
        done
        for crawler in "${crawlers[@]}"; do
            read -r t c req p nf rep bytes <"$WORK/run.$crawler"
            missed=-
            [ "$crawler" = "$peer" ] ||
                missed=$(comm -13 <(pages_of "$WORK/$crawler.log") <(pages_of "$WORK/$peer.log") | wc -l)
            r=$(rate "$p" "$t")
            cpp=$(calc "$c * 1000 / $p") # CPU milliseconds per page fetched with status 200
            printf '  %-4d %-29s %8.2f %7.2f %9d %8d %6d %9d %8.3f %10.0f %9.1f %9.3f %7s\n' "$run" \
                "$(label_of "$crawler")" "$t" "$c" "$req" "$p" "$nf" "$rep" "$(rate "$req" "$p")" \
                "$(calc "$bytes / 1024")" "$r" "$cpp" "$missed"
            echo "$r $cpp $c $(calc "$bytes / 1024")" >>"$WORK/rates.$crawler"
        done
    done
    stop_nginx
    col() { cut -d' ' -f"$2" "$WORK/rates.$1" | median; }
    # ratio A B FIELD: the median over the runs of A's field over B's.
    ratio() { paste -d' ' <(cut -d' ' -f"$3" "$WORK/rates.$1") <(cut -d' ' -f"$3" "$WORK/rates.$2") |
        awk '{ print $1 / $2 }' | median; }
    local first=${crawlers[0]} crawler
    for crawler in "${crawlers[@]}"; do
        printf '  median %-29s pages/s %.1f, CPU s %.2f, CPU ms/page %.3f, KB received %.0f' "$(label_of "$crawler")" \
            "$(col "$crawler" 1)" "$(col "$crawler" 3)" "$(col "$crawler" 2)" "$(col "$crawler" 4)"
        [ "$crawler" = "$first" ] && printf ' (%d workers)\n' "$threads" && continue
        printf '; ratios %s / this: pages/s %.2f, CPU ms/page %.2f\n' "$(label_of "$first")" \
            "$(ratio "$first" "$crawler" 1)" "$(ratio "$first" "$crawler" 2)"
    done
}

if [ "$mode" = compare ]; then
    wanted() { [ -z "${ONLY:-}" ] || [ "$ONLY" = "$1" ]; }
    if wanted loopback; then compare loopback "${PAGES:-5000}" 0 brenvale wget; fi
    if wanted limited; then compare "limit_rate 200k" "${THROTTLED_PAGES:-500}" 1 brenvale wget; fi
    if wanted gzip; then
        compare "limit_rate 200k, gzip_static" "${THROTTLED_PAGES:-500}" gzip brenvale brenvale-plain wget-gzip
    fi
else
    printf '%8s %8s %10s %14s\n' pages seconds cpu-seconds "cpu-us/page"
    for pages in 1000 5000 20000; do
        rm -rf "$WORK/site"
        depth=$(gen_site "$WORK/site" "$pages" "$host" "localhost:$port")
        start_nginx "$WORK/site" "$port" 0
        read -r bt bc < <(crawl_brenvale "$depth" "$WORK/b.log")
        stop_nginx
        read -r _ bp _ _ _ <<<"$(traffic "$WORK/b.log")"
        printf '%8d %8.2f %10.2f %14.1f\n' "$bp" "$bt" "$bc" "$(calc "$bc * 1000000 / $bp")"
    done
fi
