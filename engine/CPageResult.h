#pragma once

#include <string>
#include <vector>

// One accepted link of a page: the anchor's visible text and the resolved, filtered address.
struct CPageLink {
    std::string Text;
    std::string URL;

    bool operator==(const CPageLink&) const = default;
};

// What one parse yields. Links keep page order and duplicates.
struct CPageResult {
    std::vector<CPageLink> Links;
    std::string Title;
    std::string Keywords;
    std::string Description;
    // The resolved addresses of the page's images, scripts and style sheets (<img src>,
    // <script src>, <link href>), when the extraction mask asks for them; page order per kind.
    std::vector<std::string> Resources;
};
