#include "store/DocumentEdits.h"
#include "StoreFixtures.h"

#include <gtest/gtest.h>

namespace
{

// What an observer saw of one notification, and whether the document was modified at that moment.
struct Seen {
    Hint hint;
    const CQueryItem* search; // the search a hint with a search position names
    bool modified;

    bool operator==(const Seen&) const = default;
};

class WatchingObserver : public DocumentObserver
{
public:
    explicit WatchingObserver(CBrenvaleDoc& document) : m_document(document) { m_document.AddObserver(this); }
    ~WatchingObserver() override { m_document.RemoveObserver(this); }

    void OnUpdate(DocumentObserver*, Hint hint, CUpdateHint* hintObject) override
    {
        const bool namesSearch = hintObject && std::holds_alternative<SearchPosition>(hintObject->m_position);
        seen.push_back({hint, namesSearch ? hintObject->Search()->get() : nullptr, m_document.IsModified()});
    }

    std::vector<Seen> seen;

private:
    CBrenvaleDoc& m_document;
};

// A document with searches "first" (active) and "second", unmodified, with two views: the one
// that makes the change (the sender) and another one.
struct EditFixture {
    DocumentFixture fixture;
    CBrenvaleDoc& document = *fixture.document;
    CQueryItem& first = AddTestSearch(document.GetSearchList(), "first", "http://example.org/", 0);
    CQueryItem& second = AddTestSearch(document.GetSearchList(), "second", "http://example.net/", 1);
    WatchingObserver sender{document};
    WatchingObserver other{document};

    EditFixture()
    {
        document.SetActiveSearch(&first);
        document.SetModifiedFlag(false);
    }
};

std::vector<int32_t> IDs(const CQueryItem& search)
{
    std::vector<int32_t> ids;
    for (const auto& item : search.URLItems)
        ids.push_back(item->ID);
    return ids;
}

std::vector<int32_t> ParentIDs(const CQueryItem& search)
{
    std::vector<int32_t> ids;
    for (const auto& item : search.URLItems)
        ids.push_back(item->ParentID());
    return ids;
}

} // namespace

TEST(DocumentEditsTest, DeleteSubtreeTakesWhatTheTreeShowsBelowTheRecord)
{
    // 0 is the start page; 1 and 2 were found on it, 3 on 1, 5 on 2, 6 on 3. Record 4 names 5 as
    // its parent, which comes later in the list: the tree shows 4 at the top, so it goes only by
    // itself, and loses its parent when 5 goes.
    struct Case {
        int32_t top;
        std::vector<int32_t> left;
        std::vector<int32_t> leftParents;
    } cases[] = {
        {1, {0, 2, 4, 5}, {-1, 0, 5, 2}},
        {2, {0, 1, 3, 4, 6}, {-1, 0, 1, -1, 3}},
        {0, {4}, {-1}},
        {4, {0, 1, 2, 3, 5, 6}, {-1, 0, 0, 1, 2, 3}},
        {5, {0, 1, 2, 3, 4, 6}, {-1, 0, 0, 1, -1, 3}},
        {6, {0, 1, 2, 3, 4, 5}, {-1, 0, 0, 1, 5, 2}},
    };
    for (const Case& c : cases) {
        EditFixture f;
        CURLItem& start = AddTestItem(f.first, 0, "http://example.org/");
        CURLItem& a = AddTestItem(f.first, 1, "http://example.org/a", &start);
        CURLItem& b = AddTestItem(f.first, 2, "http://example.org/b", &start);
        CURLItem& a1 = AddTestItem(f.first, 3, "http://example.org/a/1", &a);
        CURLItem& early = AddTestItem(f.first, 4, "http://example.org/early");
        CURLItem& b1 = AddTestItem(f.first, 5, "http://example.org/b/1", &b);
        AddTestItem(f.first, 6, "http://example.org/a/1/x", &a1);
        early.Parent = &b1;
        const CURLItem& top = **std::next(f.first.URLItems.begin(), c.top);

        const size_t removed = DocumentEdits(f.document).DeleteSubtree(f.first, top, &f.sender);

        EXPECT_EQ(removed, 7 - c.left.size()) << c.top;
        EXPECT_EQ(IDs(f.first), c.left) << c.top;
        EXPECT_EQ(ParentIDs(f.first), c.leftParents) << c.top;
        EXPECT_TRUE(f.sender.seen.empty()) << c.top;
        // The views rebuild from a list that is already marked modified.
        EXPECT_EQ(f.other.seen, (std::vector<Seen>{{Hint::ListRebuild, nullptr, true}})) << c.top;
        EXPECT_TRUE(f.document.IsModified()) << c.top;
    }
}

TEST(DocumentEditsTest, DeleteSubtreeOfARecordOfAnotherSearchChangesNothing)
{
    EditFixture f;
    AddTestItem(f.first, 0, "http://example.org/");
    CURLItem& foreign = AddTestItem(f.second, 0, "http://example.net/");
    EXPECT_EQ(DocumentEdits(f.document).DeleteSubtree(f.first, foreign, &f.sender), 0u);
    EXPECT_EQ(IDs(f.first), std::vector<int32_t>{0});
    EXPECT_EQ(IDs(f.second), std::vector<int32_t>{0});
    EXPECT_TRUE(f.other.seen.empty());
    EXPECT_FALSE(f.document.IsModified());
}

TEST(DocumentEditsTest, MarkDeletedKeepsTheRecordsAndTellsNoView)
{
    EditFixture f;
    for (int32_t id = 0; id < 4; ++id)
        AddTestItem(f.first, id, "http://example.org/" + std::to_string(id));
    std::vector<CURLItem*> chosen{std::next(f.first.URLItems.begin(), 1)->get(), f.first.URLItems.back().get()};
    DocumentEdits(f.document).MarkDeleted(f.first, chosen);
    std::vector<int32_t> deleted;
    for (const auto& item : f.first.URLItems)
        deleted.push_back(item->Deleted);
    EXPECT_EQ(deleted, (std::vector<int32_t>{0, 1, 0, 1}));
    EXPECT_TRUE(f.sender.seen.empty());
    EXPECT_TRUE(f.other.seen.empty());
    EXPECT_TRUE(f.document.IsModified());
}

TEST(DocumentEditsTest, SearchEditsNameTheSearchThenSetTheModifiedFlag)
{
    enum class Edit { Rename, Apply };
    struct Case {
        const char* what;
        Edit edit;
        std::string name;
        bool foreign; // a search that is not in the document
        bool done;
    } cases[] = {
        {"rename", Edit::Rename, "renamed", false, true},
        {"rename to nothing", Edit::Rename, "", false, false},
        {"rename elsewhere", Edit::Rename, "renamed", true, false},
        {"apply", Edit::Apply, "renamed", false, true},
        {"apply elsewhere", Edit::Apply, "renamed", true, false},
    };
    for (const Case& c : cases) {
        for (const bool active : {true, false}) {
            EditFixture f;
            CQueryItem outside;
            outside.Name = "outside";
            if (!active)
                f.document.SetActiveSearch(&f.second);
            CQueryItem& search = c.foreign ? outside : f.first;
            const SearchFields before = SearchFields::Of(search);
            const SearchFields wanted{c.name, "http://example.com/start", 5, 700, 9000};
            DocumentEdits edits(f.document);
            const bool done = c.edit == Edit::Rename ? edits.RenameSearch(search, c.name, &f.sender)
                                                     : edits.ApplySearchFields(search, wanted, &f.sender);
            const std::string context = std::string(c.what) + (active ? ", active" : ", not active");

            EXPECT_EQ(done, c.done) << context;
            SearchFields expected = before;
            if (c.done && c.edit == Edit::Rename)
                expected.Name = c.name;
            if (c.done && c.edit == Edit::Apply)
                expected = wanted;
            const SearchFields after = SearchFields::Of(search);
            EXPECT_EQ(
                std::tie(after.Name, after.URL, after.MaxDepthLevel, after.MaxPages, after.MaxKBytes),
                std::tie(expected.Name, expected.URL, expected.MaxDepthLevel, expected.MaxPages, expected.MaxKBytes))
                << context;
            // The views are told while the flag is still clear; the sender is never told.
            const std::vector<Seen> seen =
                c.done ? std::vector<Seen>{{Hint::SearchChanged, &search, false}} : std::vector<Seen>{};
            EXPECT_EQ(f.other.seen, seen) << context;
            EXPECT_TRUE(f.sender.seen.empty()) << context;
            EXPECT_EQ(f.document.IsModified(), c.done) << context;
            // The title is the active search's name.
            EXPECT_EQ(f.document.GetTitle(), active && c.done ? "renamed" : f.document.GetActiveSearch()->Name)
                << context;
        }
    }
}

TEST(DocumentEditsTest, ApplySearchFieldsWithoutASenderTellsEveryView)
{
    EditFixture f;
    EXPECT_TRUE(DocumentEdits(f.document).ApplySearchFields(f.second, SearchFields::Of(f.first)));
    const std::vector<Seen> seen{{Hint::SearchChanged, &f.second, false}};
    EXPECT_EQ(f.sender.seen, seen);
    EXPECT_EQ(f.other.seen, seen);
    EXPECT_EQ(f.second.Name, "first");
}

TEST(DocumentEditsTest, ApplyURLFieldsWritesTheFiveTextsAndTellsNoView)
{
    EditFixture f;
    CURLItem& start = AddTestItem(f.first, 0, "http://example.org/");
    CURLItem& record = AddTestItem(f.first, 1, "http://example.org/a", &start);
    record.Length = 512;
    record.State = URLState::Done;
    DocumentEdits(f.document).ApplyURLFields(record, {"http://example.org/b", "B", "Page B", "b, bee", "About b"});
    EXPECT_EQ(std::tie(record.URL, record.Name, record.Title, record.Keywords, record.Description),
              std::make_tuple("http://example.org/b", "B", "Page B", "b, bee", "About b"));
    EXPECT_EQ(std::tie(record.ID, record.Parent, record.Length, record.State),
              std::make_tuple(1, &start, 512, URLState::Done));
    EXPECT_TRUE(f.other.seen.empty());
    EXPECT_TRUE(f.document.IsModified());
}
