#!/usr/bin/env python3
"""Writes COUNT pages that mix the HTML real sites serve: upper- and mixed-case tags, attributes
quoted three ways, white space and line ends everywhere, entities and escapes, scripts and
comments holding "<a", nested and unclosed anchors, javascript: and redirector links, mail links,
meta tags in any order, pages of a few bytes to a few hundred KB.

    gen-varied-pages.py DIR COUNT [SEED]
"""
import os
import random
import sys

out, count = sys.argv[1], int(sys.argv[2])
rnd = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
WORDS = ("news about the sport weather Home Next Previous page &amp; &lt;b&gt; &nbsp; caf\u00e9 "
         "<b>bold</b> <I>it</I> <img src=x.gif> &quot; %2F %3A 100% R&D").split(" ")
SPACE = [" ", " ", " ", "  ", "\n", "\r\n", "\t", " \r\n  "]
HREFS = ["page{n}.html", "../up/{n}.html", "../../x{n}.htm", "./here{n}.html", "/root/{n}", "//cdn.example.com/{n}.js",
         "?page={n}", "#top", "p.php?id={n}&amp;x=1", "http://www.example{n}.com/", "HTTP://Other.Example.org/{n}",
         "https://secure.example.net/{n}", "mailto:user{n}@example.com", "mailto:bad", "javascript:void(0)",
         "javascript:open('http://pop.example.com/{n} x')", "/out?u=http://target{n}.example.org/p",
         "http://www.google.com/search?q={n}&start=10", "http://www.google.com/search?q={n}",
         "http://search.yahoo.com/search?p={n}&b=11", "img/{n}.JPG", "a%2Fb%3Fc={n}", "x.html,y.html",
         "http://intranet/{n}", "ftp://files.example.com/{n}", "http://host.com/a;b", "", " ", "http://ad.doubleclick.net/{n}",
         "Page{n}.HTML", "it's{n}.html"]


def sp():
    return rnd.choice(SPACE)


def text(n):
    return sp().join(rnd.choice(WORDS) for _ in range(n))


def quoted(value):
    q = rnd.choice(['"', "'", "", '"', '"'])
    return q + value + q


def anchor(i):
    href = rnd.choice(HREFS).format(n=i)
    a = rnd.choice(["a", "A", "a", "a"])
    attrs = []
    if rnd.random() < 0.2:
        attrs.append("class=" + quoted("nav item"))
    if rnd.random() < 0.1:
        attrs.append("data-href=" + quoted("d%d.html" % i))
    name = rnd.choice(["href", "HREF", "Href", "href", "href"])
    eq = rnd.choice(["=", "=", " = ", "=\n"])
    if rnd.random() < 0.08:
        attrs.append("name=" + quoted("n%d" % i))
    else:
        attrs.append(name + eq + quoted(href))
    if rnd.random() < 0.2:
        attrs.append("title=" + quoted(text(2)))
    rnd.shuffle(attrs)
    close = rnd.choice(["</a>", "</A>", "</a>", "</ a>", "</a >", "</a\n>", ""])
    end = rnd.choice([">", ">", " >", "\n>"])
    return "<%s %s%s%s%s" % (a, sp().join(attrs), end, text(rnd.randint(0, 4)), close)


def meta():
    kind = rnd.choice(["keywords", "description", "Keywords", "robots", "author"])
    name = "name=" + quoted(kind)
    content = "content=" + quoted(text(rnd.randint(0, 5)))
    parts = [name, content]
    rnd.shuffle(parts)
    return "<%s %s%s" % (rnd.choice(["meta", "META", "Meta"]), sp().join(parts), rnd.choice([">", " />", " >"]))


def head():
    parts = []
    if rnd.random() < 0.9:
        parts.append("<%s>%s</%s>" % (rnd.choice(["title", "TITLE", "title", "Title"]), text(rnd.randint(0, 6)),
                                      rnd.choice(["title", "TITLE", "title "])))
    for _ in range(rnd.randint(0, 4)):
        parts.append(meta())
    if rnd.random() < 0.2:
        parts.append("<script>var s = '<a href=\"x.html\">'; if (a < b && c > d) {}</script>")
    if rnd.random() < 0.2:
        parts.append("<!-- <a href='commented.html'>old</a> -->")
    return "<html><head>" + sp().join(parts) + "</head>"


def body(i, links):
    parts = []
    for k in range(links):
        r = rnd.random()
        if r < 0.6:
            parts.append(anchor(i * 1000 + k))
        elif r < 0.7:
            parts.append("<p>" + text(rnd.randint(3, 30)) + "</p>")
        elif r < 0.75:
            parts.append("<abbr title='x'>abbr</abbr>")
        elif r < 0.8:
            parts.append("<address>" + text(3) + "</address>")
        elif r < 0.85:
            parts.append("<div class=\"c\" onclick='go(\"<a>\")'>" + text(5) + "</div>")
        elif r < 0.9:
            parts.append("<TABLE><TR><TD>" + anchor(i * 1000 + k) + "</TD></TR></TABLE>")
        else:
            parts.append(sp() * rnd.randint(1, 5))
    return "<body>" + sp().join(parts) + "</body></html>"


os.makedirs(out, exist_ok=True)
for i in range(count):
    size = rnd.choice([0, 2, 10, 25, 25, 50, 100, 400, 3000])
    page = head() + body(i, size)
    if rnd.random() < 0.05:
        page = page[: rnd.randint(0, len(page))]  # cut off mid-transfer
    with open(os.path.join(out, "v%05d.html" % i), "wb") as f:
        f.write(page.encode("utf-8"))
