#!/usr/bin/env bash
# Parses the same pages with two builds of the parser and compares everything they yield (links,
# texts, titles, meta fields), page by page: the crawl benchmark's generated site and pages of
# the mixed HTML real sites serve (bench/gen-varied-pages.py).
#
#   bench/parser-compare.sh OLD_BUILD_DIR NEW_BUILD_DIR
#
# Both build folders need the ParsePages target. PAGES (default 5000) and VARIED (default 3000)
# set the number of pages, DIFF_LINES (default 20) how much of a difference is shown. Exit status 0
# when the outputs are identical.
#
# A change meant to alter what the parser reads shows here as differences, and they are to be read,
# not only counted: each one should be of the kinds the change names. The texts read as a browser
# shows them, for example, differ from the build before on the varied pages only where a text
# holds "&quot;" (now '"'), "%2F" or "%3A" (now kept as written: percent escapes are decoded in
# addresses only) or "&nbsp;" (now U+00A0), and in no address.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-common.sh"
old="$1/bench/ParsePages"
new="$2/bench/ParsePages"
for tool in "$old" "$new"; do
    [ -x "$tool" ] || { echo "no $tool; build the ParsePages target first" >&2; exit 1; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
gen_site "$WORK/site" "${PAGES:-5000}" 127.0.0.1:8080 localhost:8080 >/dev/null
python3 "$here/gen-varied-pages.py" "$WORK/varied" "${VARIED:-3000}" "${SEED:-1}"

status=0
for corpus in site varied; do
    "$old" "$WORK/$corpus" "http://127.0.0.1:8080/d/" --print >"$WORK/$corpus.old" 2>"$WORK/$corpus.old.log"
    "$new" "$WORK/$corpus" "http://127.0.0.1:8080/d/" --print >"$WORK/$corpus.new" 2>"$WORK/$corpus.new.log"
    pages=$(grep -c '^page ' "$WORK/$corpus.new" || true)
    links=$(grep -c '^link ' "$WORK/$corpus.new" || true)
    if cmp -s "$WORK/$corpus.old" "$WORK/$corpus.new"; then
        echo "$corpus: $pages pages, $links links: identical"
    else
        echo "$corpus: $pages pages, $links links: DIFFERENT"
        diff "$WORK/$corpus.old" "$WORK/$corpus.new" | head -"${DIFF_LINES:-20}"
        status=1
    fi
done
exit $status
