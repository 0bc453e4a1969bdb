/*
 * Checks the text files StorageWriter leaves on disk, down to their exact contents, and what
 * survives when a write fails. The tests build a list of searches in memory, save it under the
 * SearchList.csv path of a temporary folder and read back that file and the URLList.csv written
 * beside it. Questions meant for a user land in a scripted prompter, so a test can count them and
 * choose the answers. The failure tests put real obstacles in the way, such as a folder in a
 * file's place or a process-wide file size limit.
 */
#include "store/StorageWriter.h"
#include "StoreFixtures.h"
#include "records/RecordText.h"
#include "store/StorageFormat.h"
#include "store/TextDriverReader.h"
#include "store/TextReader.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace
{

// Held as std::string so that expected file contents can be built with +, as header line plus
// rows.
const std::string SearchHeader = StorageFormat::SearchListHeader;
const std::string URLHeader = StorageFormat::URLListHeader;

TEST(StorageWriterTest, EmptyDocumentSavesHeaderLinesOnly)
{
    TempFolder folder;
    ScriptedPrompter prompter;
    ASSERT_TRUE(StorageWriter::Save({}, folder.File("SearchList.csv"), prompter));
    EXPECT_EQ(folder.Read("SearchList.csv"), SearchHeader);
    // The columns in their stored order: the later ones last, so older files keep their columns.
    EXPECT_EQ(folder.Read("URLList.csv"),
              "ID;Query_ID;Parent_ID;URL;Name;Title;Keywords;Description;DepthLevel;"
              "Length;Code;State;Deleted;Status;Redirect;FinalURL;ContentType;ResponseMs;Fetched;Checked\r\n");
    // Save writes the lists only; schema.ini comes from CreateMissingFiles, tested further down.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.File("schema.ini"))));
}

// The stored ID of a search is its position in the list, and Query_ID in the URL rows follows it.
// The IDs in memory are 4, 0 and 9 and the file gets 0, 1 and 2, so the item of the third search
// is stored with Query_ID 2 while keeping its own ID 7.
TEST(StorageWriterTest, SearchesAreNumberedInListOrderAndTextsProtected)
{
    SearchList searches;
    CQueryItem& first = AddTestSearch(searches, "say \"hi\"; now", "http://a/", 4);
    first.MaxDepthLevel = 3;
    first.MaxPages = 100;
    // A negative limit must reach the file as it is, not be raised to 0.
    first.MaxKBytes = -1;
    CURLItem& root = AddTestItem(first, 0, "http://a/");
    // The parent passed here becomes Parent_ID 0, the root's ID; the root itself has no parent and
    // is stored with -1.
    CURLItem& child = AddTestItem(first, 1, "http://a/\"q\"", &root);
    child.Name = "two\r\nlines\nhere";
    child.Title = std::string(300, 't');
    child.Length = 2048;
    child.Code = URLCode::Cancelled;
    child.State = URLState::Done;
    child.Deleted = 1;
    child.Status = 404;
    child.Redirect = 301;
    child.FinalURL = "http://a/\"new\";" + std::string(300, 'f');
    child.Checked = true;
    child.ContentType = "text/html";
    child.ResponseMs = 1234;
    child.Fetched = "2026-12-18T04:40:10Z";
    AddTestSearch(searches, "line\nbreak", "http://b/\r\nx", 0);
    CQueryItem& third = AddTestSearch(searches, "third", "http://c/", 9);
    AddTestItem(third, 7, "http://c/");

    TempFolder folder;
    ScriptedPrompter prompter;
    ASSERT_TRUE(StorageWriter::Save(searches, folder.File("SearchList.csv"), prompter));
    // Double quotes are dropped, not doubled, and a line break becomes one space, whether it is
    // \r\n or \n. The semicolon may stay because texts are written inside quotes.
    EXPECT_EQ(folder.Read("SearchList.csv"), SearchHeader + "0;\"say hi; now\";\"http://a/\";3;100;-1\r\n"
                                                            "1;\"line break\";\"http://b/ x\";2;0;0\r\n"
                                                            "2;\"third\";\"http://c/\";2;0;0\r\n");
    EXPECT_EQ(folder.Read("URLList.csv"),
              URLHeader +
                  "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;1;0;0;0;\"\";\"\";0;\"\";0\r\n"
                  "1;0;0;\"http://a/q\";\"two lines here\";\"" +
                  std::string(255, 't') + "\";\"\";\"\";1;2048;12017;3;1;404;301;\"" +
                  CutRecordText("http://a/new;" + std::string(300, 'f')) +
                  "\";\"text/html\";1234;\"2026-12-18T04:40:10Z\";1\r\n"
                  "7;2;-1;\"http://c/\";\"\";\"\";\"\";\"\";0;0;0;1;0;0;0;\"\";\"\";0;\"\";0\r\n");
    // The searches keep their own IDs in memory.
    EXPECT_EQ(searches.front()->ID, 4);
}

// Each letter here takes two bytes in UTF-8. A cut after 255 bytes would keep 127 letters and half
// of the next one; counting characters keeps 255 letters, which are 510 bytes.
TEST(StorageWriterTest, CutsAfter255CharactersNotInsideOne)
{
    SearchList searches;
    std::string name;
    for (int i = 0; i < 300; ++i)
        name += "\xC3\xA9"; // é
    AddTestSearch(searches, name, "http://a/");
    TempFolder folder;
    ScriptedPrompter prompter;
    ASSERT_TRUE(StorageWriter::Save(searches, folder.File("SearchList.csv"), prompter));
    std::string expected;
    for (int i = 0; i < 255; ++i)
        expected += "\xC3\xA9";
    // The closing quote and semicolon right after the 255th letter prove that nothing more was
    // kept.
    EXPECT_NE(folder.Read("SearchList.csv").find("0;\"" + expected + "\";"), std::string::npos);
}

// Awkward texts read back alike through both readers, as the writer leaves them.
TEST(StorageWriterTest, AwkwardTextsRoundTripThroughBothReaders)
{
    struct Case {
        std::string stored;
        std::string readBack;
    } cases[] = {
        {"plain", "plain"},
        {"semi;colon;", "semi;colon;"},
        {"\"quoted\" words", "quoted words"},
        {"two\r\nlines", "two lines"},
        {"  spaces around  ", "  spaces around  "},
        {std::string(300, 'x'), std::string(255, 'x')},
        // Cut at characters, as the crawl and the dialogs count: whole letters, valid UTF-8.
        {QString(300, QChar(0x0416)).toStdString(), QString(255, QChar(0x0416)).toStdString()},
        {"", ""},
    };
    for (const Case& c : cases) {
        SearchList searches;
        // The prefix makes the URL nine characters longer than the other texts, so a 300-letter
        // case is cut earlier in its own letters: 246 of them remain. That is why the URL is
        // compared with a freshly cut text below.
        CQueryItem& search = AddTestSearch(searches, c.stored, "http://a/" + c.stored);
        CURLItem& item = AddTestItem(search, 0, "http://a/");
        item.Name = item.Title = item.Keywords = item.Description = item.FinalURL = c.stored;
        TempFolder folder;
        // Written by hand because Save does not produce it.
        folder.Write("schema.ini", StorageFormat::SchemaText);
        ScriptedPrompter prompter;
        ASSERT_TRUE(StorageWriter::Save(searches, folder.File("SearchList.csv"), prompter));

        // Both readers load the same saved files, each into a new list, so neither result can hide
        // a fault in the other.
        for (auto load : {&TextDriverReader::Load, &TextReader::Load}) {
            SearchList loaded;
            ASSERT_TRUE(load(folder.File("SearchList.csv"), loaded, prompter)) << c.stored;
            ASSERT_EQ(loaded.size(), 1u) << c.stored;
            const CQueryItem& back = *loaded.front();
            EXPECT_EQ(back.Name, c.readBack);
            EXPECT_EQ(back.URL, CutRecordText("http://a/" + c.readBack));
            ASSERT_EQ(back.URLItems.size(), 1u);
            const CURLItem& backItem = *back.URLItems.front();
            for (const std::string* text :
                 {&backItem.Name, &backItem.Title, &backItem.Keywords, &backItem.Description, &backItem.FinalURL})
                EXPECT_EQ(*text, c.readBack);
        }
        // The streamed message is evaluated only when the check fails, so front() is not reached
        // on an empty list.
        EXPECT_TRUE(prompter.Questions().empty()) << prompter.Questions().front().text;
    }
}

// A file of zero length counts as missing and gets its header line. A file with content is kept,
// even a schema.ini that describes something else.
TEST(StorageWriterTest, CreatesMissingOrEmptyFilesAndLeavesOthersAlone)
{
    TempFolder folder;
    folder.Write("URLList.csv", "");
    folder.Write("schema.ini", "[Other]\r\nFormat=CSVDelimited\r\n");
    ScriptedPrompter prompter;
    ASSERT_TRUE(StorageWriter::CreateMissingFiles(folder.Path(), prompter));
    EXPECT_EQ(folder.Read("SearchList.csv"), SearchHeader);
    EXPECT_EQ(folder.Read("URLList.csv"), URLHeader);
    EXPECT_EQ(folder.Read("schema.ini"), "[Other]\r\nFormat=CSVDelimited\r\n");

    TempFolder empty;
    ASSERT_TRUE(StorageWriter::CreateMissingFiles(empty.Path(), prompter));
    EXPECT_EQ(empty.Read("schema.ini"), StorageFormat::SchemaText);
    EXPECT_TRUE(prompter.Questions().empty());
}

// Cancel at the first file ends the whole call: one question about SearchList.csv, and none about
// the files that would follow.
TEST(StorageWriterTest, MissingFolderIsReportedOnce)
{
    TempFolder folder;
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    EXPECT_FALSE(StorageWriter::CreateMissingFiles(folder.File("gone/"), prompter));
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_NE(prompter.Questions()[0].text.find("SearchList.csv"), std::string::npos);
}

TEST(StorageWriterTest, FailedSaveIsReportedAndKeepsTheModifiedFlag)
{
    DocumentFixture fixture;
    ASSERT_TRUE(fixture.Open());
    fixture.document->AddSearch({"kept", "http://a/", 3, 0, 0});
    ASSERT_TRUE(fixture.document->DoFileSave());
    const std::string goodSearches = fixture.folder.Read("SearchList.csv");
    const std::string goodURLs = fixture.folder.Read("URLList.csv");

    // The URL list cannot be replaced: a folder stands in its place.
    fixture.document->AddSearch({"lost", "http://b/", 3, 0, 0});
    // A file cannot be renamed over a folder, so putting the new list in place must fail. The good
    // list lives on as old.csv for the last check.
    QDir().rename(QString::fromStdString(fixture.folder.File("URLList.csv")),
                  QString::fromStdString(fixture.folder.File("old.csv")));
    QDir().mkpath(QString::fromStdString(fixture.folder.File("URLList.csv")));
    // The one scripted Retry leads to a second question, and the answer to that one ends the save.
    fixture.prompter.Script(PromptAnswer::Retry);
    EXPECT_FALSE(fixture.document->DoFileSave());
    EXPECT_TRUE(fixture.document->IsModified());
    const auto questions = fixture.prompter.Questions();
    ASSERT_EQ(questions.size(), 2u); // asked, retried, asked again
    EXPECT_EQ(questions[1].buttons, PromptButtons::RetryCancel);
    EXPECT_NE(questions[1].text.find("URLList.csv"), std::string::npos);
    // SearchList.csv must not move ahead alone: the URL rows refer to searches by position, so the
    // two lists have to come from the same save.
    EXPECT_EQ(fixture.folder.Read("SearchList.csv"), goodSearches);
    EXPECT_EQ(fixture.folder.Read("old.csv"), goodURLs);
}

// A disk that fills during a save (here: a file size limit) leaves the last good save whole.
TEST(StorageWriterTest, FullDiskLeavesTheLastGoodSave)
{
    DocumentFixture fixture;
    ASSERT_TRUE(fixture.Open());
    CQueryItem& search = **fixture.document->AddSearch({"big", "http://a/", 3, 0, 0});
    ASSERT_TRUE(fixture.document->DoFileSave());
    const std::string goodSearches = fixture.folder.Read("SearchList.csv");
    const std::string goodURLs = fixture.folder.Read("URLList.csv");
    const std::string goodLinks = fixture.folder.Read("LinkList.csv");

    // The titles alone make 500,000 bytes, far beyond the limit of 65,536 set below, so the URL
    // list cannot be completed.
    for (int i = 0; i < 5000; ++i)
        AddTestItem(search, i, "http://a/page" + std::to_string(i)).Title = std::string(100, 'x');
    // The items were added directly to the search, not through the document, so the flag is set by
    // hand.
    fixture.document->SetModifiedFlag();

    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Once ignored, the
    // write just fails with an error, as on a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
    // without special rights.
    limited.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limited);
    const bool saved = fixture.document->DoFileSave();
    // The limit covers the whole process, so it is lifted before any check can report something.
    // The signal handler comes back after it, when no write can hit the limit any more.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(fixture.document->IsModified());
    EXPECT_EQ(fixture.folder.Read("SearchList.csv"), goodSearches);
    EXPECT_EQ(fixture.folder.Read("URLList.csv"), goodURLs);
    EXPECT_EQ(fixture.folder.Read("LinkList.csv"), goodLinks);
    // The count would be higher if the failed save left a partly written file under another name.
    EXPECT_EQ(QDir(QString::fromStdString(fixture.folder.Path())).entryList(QDir::Files).size(), 4);
}

// Created files are as small as their header lines: on a full disk they must not come out empty
// without a word.
TEST(StorageWriterTest, CreatingFilesOnAFullDiskIsReported)
{
    TempFolder folder;
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    bool created = true;
    {
        // Not a single byte can be written now. A text as short as a header line can wait in a
        // buffer until the file is flushed or closed, so the error may show only at that point.
        FileSizeLimit full(0);
        created = StorageWriter::CreateMissingFiles(folder.Path(), prompter);
    }
    EXPECT_FALSE(created);
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_NE(prompter.Questions()[0].text.find("SearchList.csv"), std::string::npos);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.File("SearchList.csv"))));
}

} // namespace
