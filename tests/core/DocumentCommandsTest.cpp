#include "store/DocumentCommands.h"
#include "StoreFixtures.h"
#include "engine/HeadlessCrawlHost.h"
#include "platform/CommandIds.h"
#include "platform/HeadlessMessageLoop.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

// Save All as the window runs it (the document's commands) and as the command-line tool and the
// crawl's autosave run it (the headless host): one rule, the same outcome.
TEST(DocumentCommandsTest, SaveAllSavesOrKeepsTheModifiedFlag)
{
    enum class Folder { Writable, URLListBlocked, ReadOnlyDocument };
    struct Case {
        const char* what;
        bool modified;
        Folder folder;
        bool saved;
        size_t questions; // what the user was told
    } cases[] = {
        {"a change", true, Folder::Writable, true, 0},
        {"nothing changed", false, Folder::Writable, true, 0},
        {"the URL list cannot be written", true, Folder::URLListBlocked, false, 1},
        {"nothing changed, the URL list cannot be written", false, Folder::URLListBlocked, false, 1},
        {"a read-only document, which says so", true, Folder::ReadOnlyDocument, false, 1},
    };
    using Run = std::function<void(CBrenvaleDoc&, std::function<void(int saves, int failures)>)>;
    const std::pair<const char*, Run> runners[] = {
        {"window",
         [](CBrenvaleDoc& document, auto check) {
             DocumentCommands commands(document);
             ASSERT_TRUE(commands.HasCommand(Command::SaveAll));
             commands.OnCommand(Command::SaveAll);
             check(commands.SaveCount(), commands.SaveFailures());
         }},
        {"headless",
         [](CBrenvaleDoc& document, auto check) {
             HeadlessMessageLoop loop;
             HeadlessCrawlHost host(loop, document);
             ASSERT_TRUE(host.Query(Command::SaveAll).enabled);
             ASSERT_TRUE(host.Execute(Command::SaveAll));
             check(host.SaveCount(), host.SaveFailures());
         }},
    };
    for (const auto& [runner, run] : runners) {
        for (const Case& c : cases) {
            const std::string context = std::string(runner) + ": " + c.what;
            DocumentFixture fixture;
            ASSERT_TRUE(fixture.Open());
            CBrenvaleDoc& document = *fixture.document;
            document.AddSearch({"garden", "http://example.org/", 3, 0, 0});
            ASSERT_TRUE(document.DoFileSave());
            document.AddSearch({"tools", "http://example.net/", 3, 0, 0});
            document.SetModifiedFlag(c.modified);
            const std::string before = fixture.folder.Read("SearchList.csv");
            if (c.folder == Folder::URLListBlocked) {
                QDir().remove(QString::fromStdString(fixture.folder.File("URLList.csv")));
                QDir().mkpath(QString::fromStdString(fixture.folder.File("URLList.csv")));
            }
            document.SetReadOnly(c.folder == Folder::ReadOnlyDocument);

            run(document, [&](int saves, int failures) {
                EXPECT_EQ(saves, c.saved ? 1 : 0) << context;
                EXPECT_EQ(failures, c.saved ? 0 : 1) << context;
            });

            // A save clears the flag, a failure leaves it as it was; only a save writes the files.
            EXPECT_EQ(document.IsModified(), c.modified && !c.saved) << context;
            EXPECT_EQ(fixture.folder.Read("SearchList.csv").find("tools") != std::string::npos, c.saved) << context;
            if (!c.saved) {
                EXPECT_EQ(fixture.folder.Read("SearchList.csv"), before) << context;
            }
            EXPECT_EQ(fixture.prompter.Questions().size(), c.questions) << context;
        }
    }
}
