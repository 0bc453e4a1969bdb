#!/usr/bin/env bash
# Crawls the generated local site once with brenvale-cli under perf (CPU-clock samples) and prints
# the share of each thread: the user-interface thread (the record rules and the messages), the
# dispatcher and the workers; then where the user-interface thread's samples and all samples went.
# Needs perf.
#
#   bench/crawl-threads.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build-release. PAGES (default 5000), THREADS (default 8), FREQ (samples per
# second, default 4000) and TOP (lines of each list, default 25) change the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-common.sh"

build=$(cd "${1:-$here/../build-release}" && pwd)
cli="$build/cli/brenvale-cli"
[ -x "$cli" ] || { echo "no brenvale-cli in $build; build it first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'stop_nginx; rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config"

port=$(free_port)
depth=$(gen_site "$WORK/site" "${PAGES:-5000}" "127.0.0.1:$port" "localhost:$port")
start_nginx "$WORK/site" "$port" 0
new_search "$WORK/data" bench "http://127.0.0.1:$port/" "$depth"

perf record -q -e cpu-clock -F "${FREQ:-4000}" -o "$WORK/perf.data" -- \
    "$cli" --data-dir "$WORK/data" crawl bench --threads "${THREADS:-8}" 2>"$WORK/cli.log" ||
    { cat "$WORK/cli.log" >&2; exit 1; }
tail -n 1 "$WORK/cli.log"
# The process's first thread is the user-interface thread: the lowest thread id.
report() { perf report -i "$WORK/perf.data" --stdio --quiet "$@" 2>/dev/null; }
main=$(report --sort pid | awk '/%/ { n = split($2, t, ":"); print t[1] }' | sort -n | head -n 1 || true)
echo "CPU samples by thread, each sample 1/FREQ s of CPU (the user-interface thread is $main):"
report --sort pid -n | head -n 14 || true
echo "Where the user-interface thread's samples went (top ${TOP:-25}):"
report --tid "$main" --percentage relative -n --sort dso,sym | head -n "${TOP:-25}" || true
echo "Where all threads' samples went (top ${TOP:-25}):"
report -n --sort sym | head -n "${TOP:-25}" || true
