#include "engine/URLRecordIndex.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

// The rules as a walk over the list, to hold the index's answers against.
std::optional<const CURLItem*> WalkFind(const CQueryItem& search, const std::string& url)
{
    for (const auto& item : search.URLItems) {
        if (SameURL(item->URL, url))
            return item.get();
    }
    return std::nullopt;
}

std::optional<const CURLItem*> WalkFindID(const CQueryItem& search, int32_t id)
{
    for (const auto& item : search.URLItems) {
        if (item->ID == id)
            return item.get();
    }
    return std::nullopt;
}

int64_t WalkHostCount(const CQueryItem& search, const std::string& hostPrefix)
{
    int64_t count = 0;
    for (const auto& item : search.URLItems)
        count += item->State != URLState::None && BeginsWithHostPrefix(item->URL, hostPrefix);
    return count;
}

CURLItem& Append(CQueryItem& search, const std::string& url, URLState state = URLState::Waiting)
{
    auto item = std::make_unique<CURLItem>();
    item->URL = url;
    item->State = state;
    search.URLItems.push_back(std::move(item));
    return *search.URLItems.back();
}

TEST(URLRecordIndexTest, HostPrefixesEndAtAHostBoundary)
{
    struct Case {
        const char* url;
        std::vector<std::string> prefixes;
    } cases[] = {
        {"http://host/a/b", {"http:", "http:/", "http://host"}},
        {"http://host", {"http:", "http:/", "http://host"}},
        {"http://h?q=1#f", {"http:", "http:/", "http://h", "http://h?q=1", "http://h?q=1#f"}},
        {"http:///x", {"http:", "http:/", "http://"}},
        {"http:a/b", {"http:a", "http:a/b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        URLRecordIndex::ForEachHostPrefix(c.url, 255, [&](std::string_view p) { got.emplace_back(p); });
        EXPECT_EQ(got, c.prefixes) << c.url;
    }
    std::vector<std::string> got;
    URLRecordIndex::ForEachHostPrefix("http://host/", 6, [&](std::string_view p) { got.emplace_back(p); });
    EXPECT_EQ(got, (std::vector<std::string>{"http:", "http:/"}));
}

// Random lists built from pieces that meet at every awkward place: letter case, hosts that are
// prefixes of each other, queries and fragments in the host part, missing "//", URLState::None;
// IDs that two records share, as a damaged file may give them, and records moved to the end with
// another ID, as a shorter path found late moves them.
TEST(URLRecordIndexTest, AnswersAsTheWalkOverTheListDoes)
{
    const std::vector<std::string> heads{
        "http://a", "http://A", "http://ab", "HTTP://a", "http:", "http:/", "http:a", "http://", "https://a"};
    const std::vector<std::string> tails{"", "/", "/x", "/X", "?q", "?q/x", "#f", "#f/x", "b", ":80/x", "/a/b?c#d"};
    std::mt19937 random(7);
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };

    for (int round = 0; round < 20; ++round) {
        CQueryItem search;
        URLRecordIndex index;
        index.Rebuild(&search);
        for (int i = 0; i < 40; ++i) {
            const URLState state = URLState(random() % 4);
            if (i % 2 == 0) { // half appended through the index, half there before a rebuild
                CURLItem& item = Append(search, pick(heads) + pick(tails), state);
                item.Length = int32_t(random() % 5000);
                item.ID = int32_t(random() % 30);
                index.Appended(std::prev(search.URLItems.end()));
            } else {
                CURLItem& item = Append(search, pick(heads) + pick(tails), state);
                item.Length = int32_t(random() % 5000);
                item.ID = int32_t(random() % 30);
                index.Rebuild(&search);
            }
        }
        // Records change state, also from None and back, as a report for such a record does.
        for (auto& item : search.URLItems) {
            index.SetState(*item, URLState(random() % 4));
            index.SetLength(*item, int32_t(random() % 5000));
        }
        ASSERT_TRUE(index.Describes(&search));
        EXPECT_EQ(index.PagesVisited(), search.PagesVisited());
        EXPECT_EQ(index.DownloadedBytes(), search.DownloadedBytes());
        for (const std::string& head : heads) {
            for (const std::string& tail : tails) {
                const std::string url = head + tail;
                const auto found = index.Find(url);
                const auto walked = WalkFind(search, url);
                ASSERT_EQ(found.has_value(), walked.has_value()) << url;
                if (found) {
                    EXPECT_EQ(found.value()->get(), *walked) << url;
                }
                const std::string host = GetHostPrefix(url);
                EXPECT_EQ(index.HostCount(host), WalkHostCount(search, host)) << host;
            }
        }
        // Records move to the end with another ID. (The URL answers, asked above, assume each URL once, as
        // in a crawl, where only such records move.)
        for (int i = 0; i < 10; ++i) {
            const auto position = std::next(search.URLItems.begin(), random() % search.URLItems.size());
            const int32_t oldID = (*position)->ID;
            (*position)->ID = int32_t(30 + random() % 10);
            search.URLItems.splice(search.URLItems.end(), search.URLItems, position);
            index.MovedToEnd(position, oldID);
        }
        for (int32_t id = -1; id <= 40; ++id) {
            const auto found = index.FindID(id);
            const auto walked = WalkFindID(search, id);
            ASSERT_EQ(found.has_value(), walked.has_value()) << id;
            if (found) {
                EXPECT_EQ(found.value()->get(), *walked) << id;
            }
        }
    }
}

TEST(URLRecordIndexTest, AListChangedBehindItsBackIsNotDescribed)
{
    CQueryItem search;
    CQueryItem other;
    URLRecordIndex index;
    EXPECT_FALSE(index.Describes(&search));
    Append(search, "http://a/");
    index.Rebuild(&search);
    EXPECT_TRUE(index.Describes(&search));
    EXPECT_FALSE(index.Describes(&other));
    EXPECT_FALSE(index.Describes(nullptr));
    search.URLItems.clear();
    EXPECT_FALSE(index.Describes(&search));
    index.Rebuild(&search);
    EXPECT_FALSE(index.Find("http://a/"));
    index.Invalidate();
    EXPECT_FALSE(index.Describes(&search));
}

} // namespace
