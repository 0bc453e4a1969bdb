#!/usr/bin/env bash
# The same crawl in brenvale-cli and in the desktop program (URL list shown, sorted by title), in
# turn for a number of rounds, against one generated site served by nginx on 127.0.0.1. Prints each
# crawl's records, seconds and processor time, the desktop's slowest answer to a key and longest
# event-loop stall, and the median ratio desktop / CLI. The desktop runs on a virtual X server.
#
#   bench/desktop-vs-cli.sh BUILD [ROUNDS]   (ROUNDS default 5; PAGES default 5000; THREADS 8)
#
# BUILD needs the tests and benchmarks (DesktopCrawlTime); `install-deps.sh bench` installs Xvfb.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-common.sh"

build=$(cd "$1" && pwd)
rounds=${2:-5}
pages=${PAGES:-5000}
threads=${THREADS:-8}
cli="$build/cli/brenvale-cli"
desktop="$build/bench/DesktopCrawlTime"
for program in "$cli" "$desktop"; do [ -x "$program" ] || { echo "no $program; build it first" >&2; exit 1; }; done
command -v xvfb-run >/dev/null || { echo "xvfb-run missing: scripts/install-deps.sh bench" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'stop_nginx; rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config"
TIMEFORMAT='%R %U %S'
port=$(free_port)
host="127.0.0.1:$port"
depth=$(gen_site "$WORK/site" "$pages" "$host" "localhost:$port")
start_nginx "$WORK/site" "$port" 0

# Each prints "records seconds cpu-seconds".
crawl_cli() {
    new_search "$WORK/data" bench "http://$host/" "$depth"
    local times real user sys
    times=$({ time "$cli" --data-dir "$WORK/data" crawl bench --threads "$threads" 2>"$WORK/cli.log"; } 2>&1) ||
        { cat "$WORK/cli.log" >&2; return 1; }
    read -r real user sys <<<"$times"
    echo "$(($(wc -l <"$WORK/data/URLList.csv") - 1)) $real $(awk "BEGIN { print $user + $sys }")"
}
# Also prints the slowest key and the longest stall, in milliseconds.
crawl_desktop() {
    xvfb-run -a -s "-screen 0 1600x1000x24" "$desktop" "http://$host/" "$depth" "$threads" 2>"$WORK/desktop.log" ||
        { cat "$WORK/desktop.log" >&2; return 1; }
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$WORK/ratios"
: >"$WORK/cpu-ratios"
printf '%5s %26s %44s\n' round "CLI: records s cpu-s" "desktop: records s cpu-s key-ms stall-ms"
for round in $(seq "$rounds"); do
    if [ $((round % 2)) = 1 ]; then
        read -r cr cs cc < <(crawl_cli)
        read -r dr ds dc dk dg < <(crawl_desktop)
    else
        read -r dr ds dc dk dg < <(crawl_desktop)
        read -r cr cs cc < <(crawl_cli)
    fi
    awk "BEGIN { print $ds / $cs }" >>"$WORK/ratios"
    awk "BEGIN { print $dc / $cc }" >>"$WORK/cpu-ratios"
    printf '%5d %8d %7.2f %7.2f %10d %7.2f %7.2f %7d %8d\n' "$round" "$cr" "$cs" "$cc" "$dr" "$ds" "$dc" "$dk" "$dg"
done
echo "median time desktop / CLI: $(median <"$WORK/ratios"); processor time: $(median <"$WORK/cpu-ratios")"
echo "($pages pages, depth $depth, $threads workers, $rounds rounds, in turn)"
