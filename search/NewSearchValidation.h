#pragma once

#include <string>

// What the new-search page's boxes hold when Finish is pressed.
struct NewSearchBoxes {
    std::string kbytes = "0";
    std::string depth = "3";
    std::string pages = "0";
    std::string keywords;
    std::string customURL = "http://";
    std::string searchURL; // built from the service and keywords
    std::string name;
    bool searchEngineURL = true;
};

// The new search that Finish adds.
struct NewSearchValues {
    std::string name;
    std::string url;
    int depth = 3;
    int pages = 0;
    int kbytes = 0;
};

// Finish is enabled with a name and, for a service, keywords or, for a custom URL, a URL.
bool NewSearchFinishEnabled(const NewSearchBoxes& boxes);

// Finish's checks in box order (kilobytes, depth, pages, custom URL, built URL, name; an empty
// pages or kilobytes box counts as 0). Returns the message of the first failure, or "" after
// filling values.
std::string ValidateNewSearch(const NewSearchBoxes& boxes, NewSearchValues& values);
