#!/usr/bin/env bash
# The crawl soak: a 20,000-page local site crawled with 50 workers while pausing, resuming,
# stopping, saving and restarting at random moments (CrawlSoak), then again by brenvale-cli
# interrupted with Ctrl-C at random moments and started again until nothing is left. Both end
# with every page recorded exactly once and the saved files read back intact.
#
#   bench/crawl-soak.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build-release. PAGES (20000), WORKERS (50), SEED and THROTTLED (1: nginx
# sends 200 KB/s a connection; 0: full speed) change the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-common.sh"

build=$(cd "${1:-$here/../build-release}" && pwd)
cli="$build/cli/brenvale-cli"
soak="$build/bench/CrawlSoak"
for program in "$cli" "$soak"; do
    [ -x "$program" ] || { echo "no $program; build it first" >&2; exit 1; }
done
pages=${PAGES:-20000}
workers=${WORKERS:-50}
seed=${SEED:-$RANDOM}

WORK=$(mktemp -d)
trap 'stop_nginx; [ -n "${KEEP:-}" ] && echo "kept $WORK" || rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config"
port=$(free_port)
host="127.0.0.1:$port"
depth=$(gen_site "$WORK/site" "$pages" "$host" "localhost:$port")
# Served at 200 KB/s a connection, so that the crawl lasts long enough to be disturbed often.
start_nginx "$WORK/site" "$port" "${THROTTLED:-1}"
echo "site: $pages pages, depth $depth, seed $seed"

echo "== in-process: pause, resume, stop, save and restart at random moments"
mkdir -p "$WORK/soak"
"$soak" run "$WORK/soak" "http://$host/" "$depth" "$WORK/site.urls" "$workers" "$seed"

echo "== brenvale-cli: Ctrl-C at random moments, then started again"
new_search "$WORK/cli" soak "http://$host/" "$depth"
RANDOM=$seed
runs=0
interrupted=0
while :; do
    runs=$((runs + 1))
    "$cli" --data-dir "$WORK/cli" crawl soak --threads "$workers" 2>"$WORK/cli.log" &
    pid=$!
    sleep "$((RANDOM % 3)).$((RANDOM % 10))"
    kill -INT "$pid" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    case $status in
    130) interrupted=$((interrupted + 1)) ;;
    0) grep -q "nothing to fetch" "$WORK/cli.log" && break ;;
    *) echo "brenvale-cli failed with $status:" >&2; cat "$WORK/cli.log" >&2; exit 1 ;;
    esac
    [ "$runs" -lt 500 ] || { echo "the crawl never ended" >&2; exit 1; }
done
echo "$runs runs, $interrupted interrupted"
"$soak" check "$WORK/cli" "$WORK/site.urls"
echo "soak passed"
