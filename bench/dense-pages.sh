#!/usr/bin/env bash
# Peak memory of a 16-worker crawl of 32 pages of 15 MiB each, once of nothing but '<' and once of
# plain text, served by nginx on 127.0.0.1. Parsing should cost about the same for any content, so
# the two peaks should be close. Two rounds, alternating the builds given.
#
#   bench/dense-pages.sh BUILD_DIR [BUILD_DIR...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-common.sh"
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [BUILD_DIR...]" >&2; exit 2; }
clis=()
for build in "$@"; do
    clis+=("$(cd "$build" && pwd)/cli/brenvale-cli")
    [ -x "${clis[-1]}" ] || { echo "no ${clis[-1]}; build it first" >&2; exit 1; }
done

WORK=$(mktemp -d)
trap 'stop_nginx; rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config"
for kind in lt plain; do
    mkdir -p "$WORK/site/$kind"
    python3 - "$WORK/site/$kind" "$kind" <<'PY'
import sys
folder, kind = sys.argv[1], sys.argv[2]
unit = b'<' if kind == 'lt' else b'plain text '
size = 15 * 1024 * 1024
body = (unit * (size // len(unit) + 1))[:size]
for i in range(32):
    open(f"{folder}/d{i}.html", "wb").write(body)
open(f"{folder}/index.html", "w").write("".join(f'<a href="d{i}.html">d{i}</a>' for i in range(32)))
PY
done
port=$(free_port)
start_nginx "$WORK/site" "$port" 0

printf '%-8s %-60s %10s\n' pages build "peak MiB"
for round in 1 2; do
    for kind in lt plain; do
        for cli in "${clis[@]}"; do
            new_search "$WORK/data" Dense "http://127.0.0.1:$port/$kind/index.html" 2
            peak=$(python3 - "$cli" "$WORK/data" <<'PY'
import resource, subprocess, sys
cli, data = sys.argv[1], sys.argv[2]
run = subprocess.run([cli, "--data-dir", data, "crawl", "Dense", "--threads", "16"], capture_output=True)
if run.returncode != 0:
    sys.exit(run.stderr.decode(errors="replace"))
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)
PY
)
            printf '%-8s %-60s %10s\n' "$kind" "$cli" "$peak"
        done
    done
done
