#!/usr/bin/env bash
# Crawls real documentation sites that nobody here wrote, the HTML docs of Python 3.11 and CMake
# from their Debian packages, served by nginx on 127.0.0.1, with brenvale-cli and with
# `wget --spider` (and linkchecker when LINKCHECKER=1), side by side in one run. For each site it
# prints, from nginx's access log and the stored records: requests, distinct pages answered 200,
# 404s, repeated fetches; brenvale-cli's records with a 4xx status beside the broken links wget
# reports, the false ones (4xx records wget does not report) and the missed ones; records without
# an answer; and stored titles that still hold character references. With LINKCHECKER=1 it also
# compares the broken links as (page, target) pairs: `brenvale-cli links --broken` against
# linkchecker's invalid links on the same copy, which must be the same.
#
#   bench/real-sites.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build. DEPTH (default 4) and THREADS (default 8) change the runs, SITES picks
# some of the sites. The
# third site is the Python docs with REMOVED (default 20) pages taken out, so that there are real
# broken links to find. Needs python3.11-doc, cmake-doc, nginx and wget (scripts/install-deps.sh
# bench installs them). Exits 1 when any check of a site fails: a false 4xx record, a broken link
# missed, requests more than 1% above the pages
# fetched and the broken links wget reports, or a title with "&#" or "&mdash;".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-common.sh"

build=$(cd "${1:-$here/../build}" && pwd)
cli="$build/cli/brenvale-cli"
[ -x "$cli" ] || { echo "no brenvale-cli in $build; build it first" >&2; exit 1; }
depth=${DEPTH:-4}
threads=${THREADS:-8}
removed=${REMOVED:-20}
python_docs=/usr/share/doc/python3.11/html
cmake_docs=/usr/share/doc/cmake-data/html
for d in "$python_docs" "$cmake_docs"; do
    [ -f "$d/index.html" ] || { echo "no $d/index.html: install python3.11-doc and cmake-doc" >&2; exit 1; }
done

WORK=$(mktemp -d)
trap 'stop_nginx; rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config"
TIMEFORMAT='%R'
port=$(free_port)
host="127.0.0.1:$port"
failed=0

# The Python docs as symbolic links, less REMOVED pages of the library reference picked evenly.
mkdir -p "$WORK/python-less"
cp -as "$python_docs/." "$WORK/python-less/"
mapfile -t pages < <(cd "$WORK/python-less" && find library -name '*.html' | sort)
step=$((${#pages[@]} / removed))
for i in $(seq 0 $((removed - 1))); do rm -f "$WORK/python-less/${pages[$((i * step + 1))]}"; done

log_since() { tail -n "+$(($1 + 1))" "$WORK/nginx/access.log"; }

# identity: addresses without their fragment, one a line, sorted and unique.
identity() { sed 's/#.*//' | sort -u; }

# run_site NAME ROOT
run_site() {
    local name=$1 root=$2 before seconds
    start_nginx "$root" "$port" 0
    new_search "$WORK/data" site "http://$host/index.html" "$depth"
    before=$(served)
    seconds=$({ time "$cli" --data-dir "$WORK/data" crawl site --threads "$threads" 2>"$WORK/cli.log" >/dev/null; } 2>&1) || true
    log_since "$before" >"$WORK/b.log"
    "$cli" --data-dir "$WORK/data" results site --json >"$WORK/records.json"
    python3 - "$WORK/records.json" "$WORK" <<'EOF'
import json, sys
records = json.load(open(sys.argv[1]))
work = sys.argv[2]
with open(work + "/b4xx", "w") as out:
    for r in records:
        if 400 <= r.get("status", 0) < 500:
            out.write(r["url"] + "\n")
noanswer = sum(1 for r in records if r["state"] == 3 and r.get("status", 0) == 0 and r["code"] != 0)
titles = sum(1 for r in records if "&#" in r["title"] or "&mdash;" in r["title"])
with open(work + "/bstats", "w") as out:
    out.write(f"{len(records)} {noanswer} {titles}\n")
EOF
    before=$(served)
    local wseconds
    wseconds=$({ time wget --spider -r -l "$depth" -e robots=off -nd -nv -o "$WORK/wget.log" "http://$host/index.html"; } 2>&1) || true
    log_since "$before" >"$WORK/w.log"
    # wget ends its log with "Found N broken links." and the addresses, one a line.
    awk '/^Found [0-9]+ broken link/ { on = 1; next } on && /^http/ { print $1 }' "$WORK/wget.log" | identity >"$WORK/wbroken"
    local lseconds="-" lbroken="-"
    if [ "${LINKCHECKER:-0}" = 1 ]; then
        lseconds=$({ time linkchecker --no-status --recursion-level="$depth" -o csv \
            "http://$host/index.html" >"$WORK/lc.csv" 2>/dev/null; } 2>&1) || true
        lbroken=$(grep -c ';404 Not Found;' "$WORK/lc.csv" || true)
        # The (page, broken target) pairs of both, on the site's own host: brenvale-cli's links to
        # failed records against linkchecker's invalid links.
        "$cli" --data-dir "$WORK/data" links site --broken --json >"$WORK/links.json"
        # linkchecker checks each address once and reports it with the first page it was found on;
        # the pairs only brenvale-cli has are checked against the pages' own anchors instead.
        python3 - "$WORK/links.json" "$WORK/lc.csv" "http://$host/" "$root" >"$WORK/lccompare" <<'EOF'
import csv, json, sys
from html.parser import HTMLParser
from urllib.parse import urljoin
links, report, site, root = sys.argv[1:5]
strip = lambda url: url.split("#", 1)[0]
ours = {(strip(l["page"]), strip(l["target"])) for l in json.load(open(links)) if l["target"].startswith(site)}
rows = csv.DictReader((line for line in open(report) if not line.startswith("#")), delimiter=";")
theirs = {(strip(r["parentname"]), strip(r["url"])) for r in rows
          if r.get("valid") == "False" and (r.get("url") or "").startswith(site)}
class Anchors(HTMLParser):
    def __init__(self, base):
        super().__init__(); self.base = base; self.found = set()
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "base" and attrs.get("href"): self.base = urljoin(self.base, attrs["href"])
        if tag == "a" and attrs.get("href"): self.found.add(strip(urljoin(self.base, attrs["href"])))
def linked(page, target):
    parser = Anchors(page)
    parser.feed(open(root + "/" + page[len(site):], encoding="utf-8", errors="replace").read())
    return target in parser.found
unconfirmed = sorted(pair for pair in ours - theirs if not linked(*pair))
same_targets = {t for _, t in ours} == {t for _, t in theirs}
print(f"{len(ours)} {len(theirs)} {len(ours - theirs)} {len(theirs - ours)} {len({t for _, t in ours})} "
      f"{len({t for _, t in theirs})} {len(unconfirmed)} {int(same_targets)}")
for pair in unconfirmed[:10]:
    print("    only brenvale-cli, and not in the page's anchors:", *pair)
for pair in sorted(theirs - ours)[:10]:
    print("    only linkchecker:", *pair)
EOF
    fi
    stop_nginx

    local req distinct pages nf rep total noanswer titles b4xx false missed wreq
    # Distinct addresses are the URIs asked for, whatever the answer; pages those answered 200.
    read -r req distinct pages nf rep < <(awk '{ n++; key = $2; if (seen[key]++) rep++; else d++;
        if ($3 == 200 && !ok[key]++) pages++; if ($3 == 404) nf++ } END { printf "%d %d %d %d %d\n", n, d, pages, nf, rep }' "$WORK/b.log")
    read -r total noanswer titles <"$WORK/bstats"
    identity <"$WORK/b4xx" >"$WORK/b4xx.sorted"
    b4xx=$(wc -l <"$WORK/b4xx.sorted")
    false=$(comm -23 "$WORK/b4xx.sorted" "$WORK/wbroken" | wc -l)
    missed=$(comm -13 "$WORK/b4xx.sorted" "$WORK/wbroken" | wc -l)
    wreq=$(wc -l <"$WORK/w.log")
    # What a crawler has to ask for: the pages, and the broken links wget found.
    local expected=$((pages + $(wc -l <"$WORK/wbroken")))
    printf '%s (depth %d):\n' "$name" "$depth"
    printf '  brenvale-cli: %.2f s, %d requests, %d distinct addresses, %d pages, %d answers 404, %d repeated; %d records, %d with a 4xx status (%d false, %d missed), %d without an answer, %d titles with character references\n' \
        "$seconds" "$req" "$distinct" "$pages" "$nf" "$rep" "$total" "$b4xx" "$false" "$missed" "$noanswer" "$titles"
    printf '  wget --spider: %.2f s, %d requests, %d broken links\n' "$wseconds" "$wreq" "$(wc -l <"$WORK/wbroken")"
    local pairs_checked=ok
    if [ "$lseconds" != - ]; then
        printf '  linkchecker: %s s, %s answers 404\n' "$lseconds" "$lbroken"
        local ours theirs only_ours only_theirs targets ltargets unconfirmed same
        read -r ours theirs only_ours only_theirs targets ltargets unconfirmed same <"$WORK/lccompare"
        printf '  broken links as (page, target) pairs: brenvale-cli %d to %d targets, linkchecker %d to %d targets (each with its first page only); %d only in linkchecker; %d only in brenvale-cli, of which %d not among the page'"'"'s anchors\n' \
            "$ours" "$targets" "$theirs" "$ltargets" "$only_theirs" "$only_ours" "$unconfirmed"
        tail -n +2 "$WORK/lccompare"
        [ "$same" -eq 1 ] && [ "$only_theirs" -eq 0 ] && [ "$unconfirmed" -eq 0 ] || pairs_checked=FAILED
    fi
    if [ "$false" -gt 0 ]; then
        echo "  false 4xx records, the first ten:"
        comm -23 "$WORK/b4xx.sorted" "$WORK/wbroken" | head -10 | sed 's/^/    /'
    fi
    local checks=ok
    [ "$false" -eq 0 ] && [ "$missed" -eq 0 ] && [ "$titles" -eq 0 ] && [ "$req" -le $((expected + expected / 100)) ] &&
        [ "$pairs_checked" = ok ] || checks=FAILED
    printf '  checks: %s (no false or missed 4xx, requests at most 1%% above pages and real broken links, no references in titles)\n' "$checks"
    [ "$checks" = ok ] || failed=1
}

# SITES (comma-separated: python, cmake, python-less) runs only those.
wanted() { [ -z "${SITES:-}" ] || [[ ",$SITES," == *",$1,"* ]]; }
if wanted python; then run_site "Python 3.11 docs" "$python_docs"; fi
if wanted cmake; then run_site "CMake docs" "$cmake_docs"; fi
if wanted python-less; then run_site "Python 3.11 docs less $removed pages" "$WORK/python-less"; fi
exit "$failed"
