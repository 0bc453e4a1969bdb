# Shared by the crawl benchmark and the soak run: a generated local site served by nginx on
# 127.0.0.1, and a program folder with one search for brenvale-cli. Source it; it sets nothing
# up by itself. Everything lives under $WORK, which the caller creates and removes.

BRANCHING=16 # child pages per page: the site is a tree of this width, plus cross links

# gen_site DIR PAGES HOST OTHERHOST: writes PAGES pages of about 10 KB with about 25 links each
# to DIR and the URLs a crawl within the depth records, one a line, to DIR.urls. Page 0 is /index.html, page i is
# /s<i%20>/t<i%7>/p<i>.html; each /s<k>/ folder has a section page /s<k>/index.html. Links take
# the forms real pages use: "../" chains, "./", root-relative, absolute, "//host/...", "?query",
# "#fragment", exact duplicates, upper-case tags, the same server under a second host name, and
# folder links without their trailing slash, which nginx redirects to the slash. Cross links
# only point to pages of a lower tree level, so that any crawl order reaches every page within
# the tree's depth. Prints that depth. TEXT "varied" (the fifth argument) fills the pages with
# words drawn from a made-up vocabulary, different on every page, which compresses about as much
# as real text (about half); else with one repeated paragraph, which compresses to almost nothing.
gen_site() {
    local dir=$1 pages=$2 host=$3 other=$4 text=${5:-repeated}
    mkdir -p "$dir"
    awk -v dir="$dir" -v N="$pages" -v B="$BRANCHING" -v host="$host" -v other="$other" -v text="$text" '
    function top(i) { return "s" (i % 20) }
    function folder(i) { return i == 0 ? "" : top(i) "/t" (i % 7) }
    function path(i) { return i == 0 ? "/" : "/" folder(i) "/p" i ".html" }
    # The relative address of page j as written on page i.
    function rel(i, j) {
        if (j == 0) return (i == 0) ? "./" : "../../"
        if (i == 0) return folder(j) "/p" j ".html"
        if (folder(i) == folder(j)) return "p" j ".html"
        if (top(i) == top(j)) return "../t" (j % 7) "/p" j ".html"
        return "../../" folder(j) "/p" j ".html"
    }
    # The address of page j as written on page i, in form f.
    function link(i, j, f) {
        if (f == 0) return rel(i, j)
        if (f == 1) return path(j)
        if (f == 2) return "http://" host path(j)
        if (f == 3) return rel(i, j) "#sec" (j % 7)
        if (f == 5) return (rel(i, j) ~ /^\.\//) ? rel(i, j) : "./" rel(i, j)
        if (f == 6) return "//" host path(j)
        return rel(i, j)
    }
    function anchor(i, j, f, text) {
        if (f == 4) return "<A HREF=\"" link(i, j, 0) "\">" text "</A>\n"
        return "<a href=\"" link(i, j, f) "\">" text "</a>\n"
    }
    # One paragraph of the varied text: 30 words of the vocabulary.
    function paragraph(   p, k) {
        p = "<p>"
        for (k = 0; k < 30; k++) p = p words[int(rand() * VOCABULARY)] " "
        return p "</p>\n"
    }
    function pad(body) {
        while (length(body) < 10000) body = body (text == "varied" ? paragraph() : filler)
        return body "</body></html>\n"
    }
    BEGIN {
        filler = "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris.</p>\n"
        # Seeded: every run writes the same site.
        srand(7)
        VOCABULARY = 1000
        for (v = 0; v < VOCABULARY; v++) {
            words[v] = ""
            for (k = 2 + int(rand() * 8); k > 0; k--) words[v] = words[v] sprintf("%c", 97 + int(rand() * 26))
        }
        level[0] = 0; depth = 0
        for (i = 1; i < N; i++) { level[i] = level[int((i - 1) / B)] + 1; if (level[i] > depth) depth = level[i] }
        urls = dir ".urls"
        printf "" > urls
        sections = (N - 1 < 20) ? N - 1 : 20
        for (i = 0; i < N; i++) {
            print "http://" host path(i) >> urls
            file = dir "/" (i == 0 ? "index.html" : folder(i) "/p" i ".html")
            if (i > 0 && !(folder(i) in made)) { system("mkdir -p \"" dir "/" folder(i) "\""); made[folder(i)] = 1 }
            body = "<html><head><title>Page " i "</title>\n<meta name=\"keywords\" content=\"page, " i "\">\n" \
                   "<meta name=\"description\" content=\"Page " i " of a generated site\"></head><body>\n" \
                   "<a name=\"top\"></a><a href=\"#top\">Top</a>\n"
            n = 1
            first = B * i + 1
            for (k = 0; k < B && first + k < N; k++) { body = body anchor(i, first + k, k % 7, "Child " (first + k)); n++ }
            if (k > 0) {
                body = body anchor(i, first, 3, "Child again")                       # fragment
                body = body anchor(i, first + (k > 1), 0, "Same child")              # exact duplicate
                body = body "<a href=\"http://" other path(first) "\">Elsewhere</a>\n" # second host name
                n += 3
            }
            if (i == 0) {
                # Section folders linked without their slash: a redirect to "/s<k>/".
                for (s = 0; s < sections; s++) { body = body "<a href=\"s" s "\">Section s" s "</a>\n"; n++ }
            } else {
                body = body anchor(i, int((i - 1) / B), 5, "Up"); body = body anchor(i, 0, 0, "Home"); n += 2
                if (i % 25 == 0) {
                    body = body "<a href=\"?page=2\">Next page</a>\n"; n++
                    if (level[i] < depth) print "http://" host path(i) "?page=2" >> urls
                }
            }
            # Navigation to level-1 pages up to 25 links, only from deeper pages.
            for (k = 1; n < 25 && k <= B && k < N; k++) {
                if (level[i] > 1 || (level[i] == 1 && k != i)) { body = body anchor(i, k, k % 7, "Section " k); n++ }
            }
            for (k = 1; n < 25 && level[i] > 1 && k <= B; k++) { body = body anchor(i, k, 3, "Section " k " again"); n++ }
            printf "%s", pad(body) > file
            close(file)
        }
        # The section pages link the level-1 pages of their folder relative to the folder.
        for (s = 0; s < sections; s++) {
            print "http://" host "/s" s >> urls
            system("mkdir -p \"" dir "/s" s "\"")
            file = dir "/s" s "/index.html"
            body = "<html><head><title>Section s" s "</title></head><body>\n<a href=\"../\">Home</a>\n"
            for (k = 1; k <= B && k < N; k++) {
                if (top(k) == "s" s) body = body "<a href=\"t" (k % 7) "/p" k ".html\">Page " k "</a>\n" \
                                             "<a href=\"./t" (k % 7) "/../t" (k % 7) "/p" k ".html#x\">Again</a>\n"
            }
            printf "%s", pad(body) > file
            close(file)
        }
        print depth
    }'
}

# free_port: a TCP port on 127.0.0.1 that nothing listens on.
free_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 20000))
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
    done
}

# gzip_site DIR: writes each page's gzip form beside it (page.html.gz), as gzip_static serves it.
gzip_site() { find "$1" -name '*.html' -exec gzip -k -f -9 {} +; }

# start_nginx SITE PORT THROTTLED(0|1|gzip): serves SITE on 127.0.0.1:PORT from $WORK/nginx;
# gzip: throttled, and the pages gzip_site wrote to clients that ask for gzip. nginx's limit_rate
# does not pace answers compressed on the fly (gzip on), so they are compressed beforehand.
# The access log's lines are "host uri status method body-bytes-sent".
start_nginx() {
    local site=$1 port=$2 throttled=$3 conf="$WORK/nginx"
    mkdir -p "$conf/tmp"
    local extra="sendfile on; tcp_nopush on;"
    if [ "$throttled" != 0 ]; then
        # The limit must bite on 10 KB pages: no sendfile and 1 KB buffers make nginx pace each write.
        extra="limit_rate 200k; sendfile off; output_buffers 1 1k; postpone_output 0;"
    fi
    if [ "$throttled" = gzip ]; then
        extra="$extra gzip_static on; gzip_vary on;"
    fi
    cat >"$conf/nginx.conf" <<EOF
worker_processes 1;
pid $conf/nginx.pid;
error_log $conf/error.log;
events { worker_connections 1024; }
http {
    log_format bench '\$host \$request_uri \$status \$request_method \$body_bytes_sent';
    access_log $conf/access.log bench;
    default_type text/html;
    client_body_temp_path $conf/tmp;
    keepalive_requests 1000000;
    server {
        listen 127.0.0.1:$port;
        root $site;
        index index.html;
        $extra
    }
}
EOF
    # nginx's workers may run as nobody: they must be able to read the site.
    chmod -R a+rX "$WORK"
    nginx -p "$conf" -c "$conf/nginx.conf" -e "$conf/error.log"
    for _ in $(seq 50); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
        sleep 0.1
    done
    echo "nginx did not start:" >&2
    cat "$conf/error.log" >&2
    return 1
}

stop_nginx() {
    local pidfile="$WORK/nginx/nginx.pid"
    [ -f "$pidfile" ] || return 0
    kill "$(cat "$pidfile")" 2>/dev/null || true
    for _ in $(seq 50); do [ -f "$pidfile" ] || break; sleep 0.1; done
}

# served: the number of requests nginx has answered so far.
served() { wc -l <"$WORK/nginx/access.log"; }

# new_search DATADIR NAME URL DEPTH: a program folder holding one search.
new_search() {
    local data=$1
    rm -rf "$data"
    mkdir -p "$data"
    printf 'ID;Name;URL;MaxDepthLevel;MaxPages;MaxKBytes\r\n0;%s;%s;%s;0;0\r\n' "$2" "$3" "$4" >"$data/SearchList.csv"
}
