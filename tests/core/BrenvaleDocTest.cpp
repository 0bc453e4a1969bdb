/*
 * Checks the document that holds the list of searches: which search is active after opening, what
 * closing stores, who is told of a change, and which questions are asked before something is lost.
 * A DocumentFixture supplies the document with its own folder, settings and scripted answers, and
 * Reopen gives a document that has read that folder again. State passes from one document to the
 * next through the settings and the saved files, so the tests save or set a value first and reopen
 * afterwards.
 */
#include "StoreFixtures.h"
#include "platform/Settings.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace
{

struct Notification {
    DocumentObserver* sender;
    Hint hint;
    bool hasHint;
};

// Keeps a record of what an observer is told, in order. The hint object is asked for its search
// just for Hint::SearchAdded; for other hints the record holds merely whether there was one.
// lastSearch is a plain pointer that owns nothing, so it must not be followed once that search is
// deleted. onUpdate runs after the record is made, which lets a test change the document in the
// middle of a notification and still count the call.
class RecordingObserver : public DocumentObserver
{
public:
    void OnUpdate(DocumentObserver* sender, Hint hint, CUpdateHint* hintObject) override
    {
        notifications.push_back({sender, hint, hintObject != nullptr});
        if (hintObject && hint == Hint::SearchAdded)
            lastSearch = hintObject->Search()->get();
        if (onUpdate)
            onUpdate();
    }

    std::vector<Notification> notifications;
    CQueryItem* lastSearch = nullptr;
    std::function<void()> onUpdate;
};

TEST(DocumentTest, LastActiveSearchIsRestoredByExactName)
{
    // The list is a, twin, b, twin, last. "B" finds nothing because case counts, and like the
    // empty name it falls back to the last search. "twin" is there twice and the first one wins,
    // the second item of the list.
    struct Case {
        const char* stored;
        const char* active;
    } cases[] = {{"b", "b"}, {"B", "last"}, {"", "last"}, {"twin", "twin"}};
    for (const Case& c : cases) {
        DocumentFixture fixture;
        ASSERT_TRUE(fixture.Open());
        for (const char* name : {"a", "twin", "b", "twin", "last"})
            fixture.document->AddSearch({name, "http://x/", 3, 0, 0});
        // The searches must be on disk and the name in the settings before Reopen, since the
        // active search is chosen while the document opens.
        ASSERT_TRUE(fixture.document->DoFileSave());
        fixture.settings.Set(Settings::LastActiveSearch, c.stored);
        CBrenvaleDoc& document = fixture.Reopen();
        ASSERT_NE(document.GetActiveSearch(), nullptr);
        EXPECT_EQ(document.GetActiveSearch()->Name, c.active) << c.stored;
        EXPECT_EQ(document.GetTitle(), c.active);
        if (std::string(c.stored) == "twin") {
            EXPECT_EQ(document.GetActiveSearch(), std::next(document.GetSearchList().begin())->get());
        }
        // Choosing the active search while opening is no change to save.
        EXPECT_FALSE(document.IsModified());
    }
}

TEST(DocumentTest, CloseStoresTheActiveNameAndAnEmptyDocumentHasNone)
{
    DocumentFixture fixture;
    ASSERT_TRUE(fixture.Open());
    EXPECT_EQ(fixture.document->GetActiveSearch(), nullptr);
    EXPECT_EQ(fixture.document->GetTitle(), "");
    // Closing without an active search writes an empty name over the old one, so "stale" cannot
    // come back at the next start.
    fixture.settings.Set(Settings::LastActiveSearch, "stale");
    fixture.document->OnCloseDocument();
    EXPECT_EQ(fixture.settings.Get(Settings::LastActiveSearch), "");

    fixture.Reopen();
    // AddSearch gives a position in the list; the first '*' reaches the owning pointer and the
    // second the item. The item is renamed behind the document's back, so "new name" shows that
    // the name is read at closing. Closing empties the list, so the reference must not be used
    // after it.
    CQueryItem& search = **fixture.document->AddSearch({"old name", "http://x/", 3, 0, 0});
    search.Name = "new name";
    fixture.document->OnCloseDocument();
    EXPECT_EQ(fixture.settings.Get(Settings::LastActiveSearch), "new name");
    EXPECT_TRUE(fixture.document->GetSearchList().empty());
}

TEST(DocumentTest, ObserversHearEveryChangeButTheirOwn)
{
    DocumentFixture fixture;
    ASSERT_TRUE(fixture.Open());
    CBrenvaleDoc& document = *fixture.document;
    RecordingObserver tree;
    RecordingObserver list;
    document.AddObserver(&tree);
    document.AddObserver(&list);

    const SearchPosition first = document.AddSearch({"one", "http://a/", 3, 0, 0});
    EXPECT_EQ((*first)->ID, 0);
    document.AddSearch({"two", "http://b/", 3, 0, 0});
    EXPECT_EQ(document.GetActiveSearch()->ID, 1);
    EXPECT_EQ(list.lastSearch, document.GetActiveSearch());
    EXPECT_TRUE(document.IsModified());

    // The flag is cleared before each operation below; otherwise the check after it would pass
    // because of an earlier change.
    document.SetModifiedFlag(false);
    AddTestItem(*document.GetActiveSearch(), 0, "http://b/");
    document.ClearSearchResults(*document.GetActiveSearch());
    EXPECT_TRUE(document.GetActiveSearch()->URLItems.empty());
    EXPECT_TRUE(document.IsModified());

    // Deleting while others remain sends nothing; deleting the last one sends
    // Hint::ActiveSearchChanged. Either is a change to save.
    document.SetModifiedFlag(false);
    // The active search "two" goes, and "one" does not take its place: nothing is active until
    // something selects it. The second argument is the sender, which is left out when observers
    // are told.
    document.DeleteSearch(document.FindSearch(document.GetActiveSearch()), &tree);
    EXPECT_EQ(document.GetActiveSearch(), nullptr);
    EXPECT_TRUE(document.IsModified());
    document.SetModifiedFlag(false);
    document.DeleteSearch(document.GetSearchList().begin(), &tree);
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(document.GetSearchList().empty());

    const std::vector<std::pair<Hint, bool>> expected = {{Hint::SearchAdded, true},
                                                         {Hint::SearchAdded, true},
                                                         {Hint::ResultsCleared, false},
                                                         {Hint::ActiveSearchChanged, false}};
    std::vector<std::pair<Hint, bool>> heard;
    for (const Notification& n : list.notifications)
        heard.emplace_back(n.hint, n.hasHint);
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(tree.notifications.size(), expected.size() - 1); // not told of its own deletion
    EXPECT_EQ(list.notifications.back().sender, &tree);
}

TEST(DocumentTest, AnObserverMayUnregisterAnotherWhileBeingTold)
{
    DocumentFixture fixture;
    RecordingObserver first;
    RecordingObserver second;
    // The second observer is removed while the first is being told, and must not be called
    // afterwards, since in real use it may already be gone. The null sender below leaves nobody
    // out.
    first.onUpdate = [&] { fixture.document->RemoveObserver(&second); };
    fixture.document->AddObserver(&first);
    fixture.document->AddObserver(&second);
    fixture.document->UpdateAllViews(nullptr, Hint::ListRebuild);
    EXPECT_EQ(first.notifications.size(), 1u);
    EXPECT_TRUE(second.notifications.empty());
}

TEST(DocumentTest, ConfirmationsProceedOnYesOnly)
{
    for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Cancel}) {
        DocumentFixture fixture;
        // Two answers are queued because two questions follow, one for each confirmation. Cancel
        // counts as a refusal, just like No.
        fixture.prompter.Script(answer);
        fixture.prompter.Script(answer);
        EXPECT_EQ(fixture.document->ConfirmDeleteSearch(), answer == PromptAnswer::Yes);
        EXPECT_EQ(fixture.document->ConfirmClearResults(), answer == PromptAnswer::Yes);
        const auto questions = fixture.prompter.Questions();
        ASSERT_EQ(questions.size(), 2u);
        EXPECT_EQ(questions[0].text, "Are you sure you want to delete selected search?");
        EXPECT_EQ(questions[1].text, "Are you sure you want to delete all search results?");
        EXPECT_EQ(questions[1].buttons, PromptButtons::YesNoCancel);
    }
}

TEST(DocumentTest, CanCloseFrameAsksOnlyWhenModified)
{
    struct Case {
        PromptAnswer answer;
        bool canClose;
        bool saved;
    } cases[] = {
        {PromptAnswer::Yes, true, true}, {PromptAnswer::No, true, false}, {PromptAnswer::Cancel, false, false}};
    for (const Case& c : cases) {
        DocumentFixture fixture;
        ASSERT_TRUE(fixture.Open());
        // No answer is queued yet: an unmodified document has to close without a question.
        EXPECT_TRUE(fixture.document->CanCloseFrame());
        EXPECT_TRUE(fixture.prompter.Questions().empty());
        fixture.document->AddSearch({"s", "http://a/", 3, 0, 0});
        fixture.prompter.Script(c.answer);
        EXPECT_EQ(fixture.document->CanCloseFrame(), c.canClose);
        ASSERT_EQ(fixture.prompter.Questions().size(), 1u);
        EXPECT_EQ(fixture.prompter.Questions()[0].text, "Save changes to SearchList.csv?");
        // The name is looked for with its quotes, as the saved file has it. After No the frame may
        // close but the document stays modified, because nothing was written.
        EXPECT_EQ(fixture.folder.Read("SearchList.csv").find("\"s\"") != std::string::npos, c.saved);
        EXPECT_EQ(fixture.document->IsModified(), !c.saved);
    }
}

TEST(DocumentTest, FilterInUseFlagIsReadAtConstructionAndWrittenAtDestruction)
{
    DocumentFixture fixture;
    EXPECT_FALSE(fixture.document->IsFilterUsed());
    fixture.document->EnableFilter();
    // The old document must be gone before the next one is made. A plain assignment would
    // construct the new one first, and it would read the flag before the old one had written it.
    fixture.document.reset();
    EXPECT_EQ(fixture.settings.Get(Settings::IsUsed), 1);

    fixture.document = std::make_unique<CBrenvaleDoc>(fixture.prompter, fixture.settings, fixture.folder.Path());
    EXPECT_TRUE(fixture.document->IsFilterUsed());
    fixture.document->DisableFilter();
    fixture.document.reset();
    EXPECT_EQ(fixture.settings.Get(Settings::IsUsed), 0);
}

// Each start in a folder that cannot be read whole keeps its files aside, but a file already kept
// aside with the same content is not copied again: the folder does not grow at every start.
TEST(DocumentTest, FilesNotReadWholeAreKeptAsideOncePerContent)
{
    DocumentFixture fixture;
    const std::string urls =
        "ID;Query_ID;Parent_ID;URL;Name;Title;Keywords;Description;DepthLevel;Length;Code;State;Deleted\r\n"
        "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;3;0\r\n";
    fixture.folder.Write("SearchList.csv",
                         "ID;Name;URL;MaxDepthLevel;MaxPages;MaxKBytes\r\n0;\"A\";\"http://a/\";3;0;0\r\n");
    fixture.folder.Write("URLList.csv", urls);
    fixture.folder.Write("schema.ini", "not a schema\r\n");
    // Lists the folder anew at every call, so the counts below follow what is on disk.
    auto copies = [&] {
        return QDir(QString::fromStdString(fixture.folder.Path())).entryList({QStringLiteral("*.not-fully-read-*")});
    };

    std::string first;
    fixture.Open();
    ASSERT_TRUE(fixture.document->LoadWasIncomplete());
    ASSERT_TRUE(fixture.document->KeepUnreadFiles(first));
    // One copy for each of the three files written above. The later change to URLList.csv adds a
    // single copy, which makes four in all and two of that file.
    ASSERT_EQ(copies().size(), 3);
    std::string again;
    ASSERT_TRUE(fixture.Reopen().KeepUnreadFiles(again));
    EXPECT_EQ(copies().size(), 3) << copies().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(again, first);

    // A file that changed since is kept again; the others are not.
    fixture.folder.Write("URLList.csv", urls + "1;0;0;\"http://a/1\";\"\";\"\";\"\";\"\";1;0;0;1;0\r\n");
    ASSERT_TRUE(fixture.Reopen().KeepUnreadFiles(again));
    EXPECT_EQ(copies().size(), 4);
    EXPECT_EQ(copies().filter(QStringLiteral("URLList.csv.")).size(), 2);
}

} // namespace
