#!/usr/bin/env bash
# "Check them only" against nginx: a generated site (PAGES pages, default 500) on 127.0.0.1 whose
# pages also link to pages of the same server under a second host name, localhost. Crawls it with
# `brenvale-cli crawl --outside check` and reads nginx's access log: every page of the site must
# be fetched, and every outside address requested exactly once (HEAD, or HEAD then GET when
# refused), none of the outside pages' own links followed. Exits 1 when that does not hold.
#
#   bench/outside-check.sh [BUILD_DIR]   (BUILD_DIR default build-release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-common.sh"

build=$(cd "${1:-$here/../build-release}" && pwd)
cli="$build/cli/brenvale-cli"
pages=${PAGES:-500}
[ -x "$cli" ] || { echo "no brenvale-cli in $build; build it first" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'stop_nginx; rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config"

port=$(free_port)
depth=$(gen_site "$WORK/site" "$pages" "127.0.0.1:$port" "localhost:$port")
start_nginx "$WORK/site" "$port" 0
new_search "$WORK/data" check "http://127.0.0.1:$port/" "$depth"
"$cli" --data-dir "$WORK/data" crawl check --outside check --threads 8 2>"$WORK/cli.log" ||
    { cat "$WORK/cli.log" >&2; exit 1; }
# nginx logs the host name without its port.
log="$WORK/nginx/access.log"

# The outside addresses the site's pages hold: every "Elsewhere" link.
grep -rhoE "href=\"http://localhost:$port[^\"]*\"" "$WORK/site" | sed -E 's/^href="http:\/\/[^/]*//; s/"$//' |
    sort -u >"$WORK/outside"
# The site's own pages within the depth, as the generator lists them.
sed -E "s|^http://127.0.0.1:$port||" "$WORK/site.urls" | sort -u >"$WORK/site-pages"

awk -v h="127.0.0.1" '$1 == h && $4 == "GET" { print $2 }' "$log" | sort -u >"$WORK/fetched"
awk -v h="localhost" '$1 == h { print $2 }' "$log" | sort | uniq -c |
    awk '{ print $2, $1 }' >"$WORK/outside-requests"
awk -v h="localhost" '$1 == h { print $4 }' "$log" | sort | uniq -c >"$WORK/outside-methods"

missed=$(comm -23 "$WORK/site-pages" "$WORK/fetched" | wc -l)
asked=$(wc -l <"$WORK/outside-requests")
expected=$(wc -l <"$WORK/outside")
unasked=$(comm -23 "$WORK/outside" <(cut -d' ' -f1 "$WORK/outside-requests") | wc -l)
beyond=$(comm -13 "$WORK/outside" <(cut -d' ' -f1 "$WORK/outside-requests") | wc -l)
twice=$(awk '$2 > 1' "$WORK/outside-requests" | wc -l)

echo "site pages within the depth: $(wc -l <"$WORK/site-pages"), fetched: $(wc -l <"$WORK/fetched"), missed: $missed"
echo "outside addresses on the pages: $expected, requested: $asked, never requested: $unasked," \
    "requested though no page holds them: $beyond, requested more than once: $twice"
echo "outside requests by method:"
cat "$WORK/outside-methods"
echo "summary: $(tail -n 1 "$WORK/cli.log")"
[ "$missed" = 0 ] && [ "$unasked" = 0 ] && [ "$beyond" = 0 ] && [ "$twice" = 0 ]
