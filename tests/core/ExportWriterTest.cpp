/*
 * Exports a small document to a temporary folder and compares the written file, the returned
 * ExportResult and the questions put to the user. ExportFixture builds the document afresh for
 * each case and sends every export through one helper, so a test only states its choices and file
 * name. The prompter is scripted before the export and its list of questions is read afterwards.
 * The later tests cover the ways an export can end without writing: refused, declined or failed,
 * with the file that was there before left as it was.
 */
#include "export/ExportWriter.h"
#include "StoreFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

// The export goes to a folder of its own, apart from the one that holds the document's storage
// files, since exporting over those is refused.
struct ExportFixture : DocumentFixture {
    TempFolder target;

    ExportFixture()
    {
        Open();
        CQueryItem& first = **document->AddSearch({"first", "http://a/", 3, 0, 0});
        // The values are picked to strain the format: quotes in a title, a line break in a name, a
        // comma in an address, and delimiters in a description.
        CURLItem& root = AddTestItem(first, 0, "http://a/");
        root.Title = "Say \"hi\"";
        root.State = URLState::Done;
        root.Status = 200;
        CURLItem& child = AddTestItem(first, 1, "http://a/b", &root);
        child.Name = "two\r\nlines";
        child.State = URLState::Done;
        child.Status = 404;
        child.Redirect = 301;
        child.FinalURL = "http://a/new,\"b\"";
        child.DepthLevel = 1;
        child.Length = 2048;
        child.ContentType = "text/html";
        child.ResponseMs = 35;
        child.Fetched = "2026-12-18T04:40:10Z";
        // No expected file contains this address: deleted items are left out even when all
        // searches are exported.
        AddTestItem(first, 2, "http://a/deleted", &root).Deleted = 1;
        // Added last, this search is the active one, so an export that is not for all searches
        // holds only its single item.
        CQueryItem& second = **document->AddSearch({"sec/ond", "http://c/", 3, 0, 0});
        CURLItem& other = AddTestItem(second, 0, "http://c/");
        other.Description = "a,b;c";
        other.State = URLState::Done;
        // With Status still 0, the Result column takes its words from this code instead of from an
        // HTTP status.
        other.Code = URLCode::NameNotResolved;
    }

    ExportResult Export(ExportChoices choices, const std::string& name = "out.txt")
    {
        // A name already set in the choices wins over the name argument; the refusal test relies
        // on this to aim outside the target folder.
        if (choices.fileName.empty())
            choices.fileName = target.File(name);
        return ExportWriter::Export(*document, choices, prompter);
    }
};

TEST(ExportWriterTest, DefaultNamesAndHeader)
{
    ExportFixture f;
    // The slash in "sec/ond" would split the path, so it becomes an underscore. With true, for all
    // searches, no search name appears.
    EXPECT_EQ(ExportWriter::DefaultFileName(*f.document, false), "BRV_sec_ond_URLs.txt");
    EXPECT_EQ(ExportWriter::DefaultFileName(*f.document, true), "BRV_URLs.txt");
    EXPECT_EQ(ExportWriter::DefaultHeaderText(DefaultSelectedFields(), ","),
              "[URL],[Name],[Title],[Keywords],[Description]");
    // The delimiter stands between fields only: a longer one such as "::" leaves nothing behind
    // after the last field.
    EXPECT_EQ(ExportWriter::DefaultHeaderText({ExportField::ID, ExportField::URL}, "::"), "[ID]::[URL]");
    // Every trailing character that occurs in the delimiter goes.
    EXPECT_EQ(ExportWriter::DefaultHeaderText({ExportField::ID}, "]"), "[ID");
    EXPECT_EQ(ExportWriter::DefaultHeaderText({}, ","), "");
}

TEST(ExportWriterTest, FileFormat)
{
    // The choices are filled by position: all searches or not, file name, delimiter, fields,
    // header or not, header text. The file name stays empty so that the helper puts out.txt in the
    // target folder.
    struct Case {
        const char* what;
        ExportChoices choices;
        std::string file;
    } cases[] = {
        {"first-run choices, active search", {}, "\"http://c/\",\"\",\"\",\"\",\"a,b;c\"\r\n"},
        {"all searches in list order, deleted left out, quotes doubled, line breaks as spaces",
         {true,
          "",
          ";",
          {ExportField::ID, ExportField::Name, ExportField::Title, ExportField::ReffererURL, ExportField::SearchName},
          false,
          ""},
         "1;\"\";\"Say \"\"hi\"\"\";\"\";\"first\"\r\n"
         "2;\"two lines\";\"\";\"http://a/\";\"first\"\r\n"
         "1;\"\";\"\";\"\";\"sec/ond\"\r\n"},
        {"tab and ID only", {true, "", "\t", {ExportField::ID}, false, ""}, "1\r\n2\r\n1\r\n"},
        // The status as a number, and in words with what went wrong when no answer came.
        {"status and result",
         {true, "", ",", {ExportField::URL, ExportField::Status, ExportField::Result}, false, ""},
         "\"http://a/\",200,\"200 OK\"\r\n\"http://a/b\",404,\"404 Not Found\"\r\n"
         "\"http://c/\",0,\"The server name could not be resolved (12007)\"\r\n"},
        {"status and first redirect bare, final address quoted",
         {true,
          "",
          ",",
          {ExportField::ID, ExportField::Status, ExportField::Redirect, ExportField::FinalURL},
          false,
          ""},
         "1,200,0,\"\"\r\n2,404,301,\"http://a/new,\"\"b\"\"\"\r\n1,0,0,\"\"\r\n"},
        {"what the fetch measured: numbers bare, texts quoted",
         {true,
          "",
          ",",
          {ExportField::URL, ExportField::DepthLevel, ExportField::Length, ExportField::ContentType,
           ExportField::ResponseMs, ExportField::Fetched},
          false,
          ""},
         "\"http://a/\",0,0,\"\",0,\"\"\r\n\"http://a/b\",1,2048,\"text/html\",35,\"2026-12-18T04:40:10Z\"\r\n"
         "\"http://c/\",0,0,\"\",0,\"\"\r\n"},
        {"header and an empty delimiter",
         {false, "", "", {ExportField::ID, ExportField::URL}, true, "[ID][URL]"},
         "[ID][URL]\r\n1\"http://c/\"\r\n"},
        {"no fields", {false, "", ",", {}, false, ""}, "\r\n"},
    };
    for (const Case& c : cases) {
        // A new fixture means an empty target folder; an out.txt left by the previous case would
        // bring up the overwrite question.
        ExportFixture f;
        ASSERT_EQ(f.Export(c.choices), ExportResult::Written) << c.what;
        EXPECT_EQ(f.target.Read("out.txt"), c.file) << c.what;
        EXPECT_TRUE(f.prompter.Questions().empty()) << c.what;
    }
}

TEST(ExportWriterTest, RefusesTheStorageFilesHoweverNamed)
{
    ExportFixture f;
    // Saving first gives the storage folder real contents, which are compared again after the
    // refused exports.
    ASSERT_TRUE(f.document->DoFileSave());
    const std::string before = f.folder.Read("SearchList.csv");
    QFile::link(QString::fromStdString(f.folder.File("URLList.csv")),
                QString::fromStdString(f.target.File("link.csv")));
    // Four ways to reach a storage file: its plain path, a detour such as
    // /tmp/x/../x/./SearchList.csv, a link with another name in another folder, and schema.ini.
    // Comparing the path texts alone would miss the second and third.
    const std::string names[] = {
        f.folder.File("SearchList.csv"),
        f.folder.Path() + "../" + QDir(QString::fromStdString(f.folder.Path())).dirName().toStdString() +
            "/./SearchList.csv",
        f.target.File("link.csv"),
        f.folder.File("schema.ini"),
    };
    for (const std::string& name : names) {
        ExportChoices choices;
        choices.fileName = name;
        EXPECT_EQ(f.Export(choices), ExportResult::Refused) << name;
        // One prompter serves the whole loop and keeps earlier questions, so the newest is the
        // last. It quotes the name as it was given, not the resolved path.
        const auto question = f.prompter.Questions().back();
        EXPECT_EQ(question.text, "File \"" + name + "\" is used Brenvale");
        // Ok is the only button: unlike an ordinary existing file, a storage file can't be
        // overwritten by consent.
        EXPECT_EQ(question.buttons, PromptButtons::Ok);
    }
    EXPECT_EQ(f.folder.Read("SearchList.csv"), before);

    // The same name in another folder is fine.
    ExportChoices elsewhere;
    EXPECT_EQ(f.Export(elsewhere, "SearchList.csv"), ExportResult::Written);
}

TEST(ExportWriterTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Cancel, PromptAnswer::Yes}) {
        ExportFixture f;
        f.target.Write("out.txt", "old");
        f.prompter.Script(answer);
        // No and Cancel have the same outcome here, Declined.
        EXPECT_EQ(f.Export({}), answer == PromptAnswer::Yes ? ExportResult::Written : ExportResult::Declined);
        ASSERT_EQ(f.prompter.Questions().size(), 1u);
        EXPECT_EQ(f.prompter.Questions()[0].text,
                  "File \"" + f.target.File("out.txt") + "\" already exists. Overwrite it?");
        EXPECT_EQ(f.prompter.Questions()[0].buttons, PromptButtons::YesNoCancel);
        // Both sides are truth values: the old text must survive exactly when the answer was not
        // Yes.
        EXPECT_EQ(f.target.Read("out.txt") == "old", answer != PromptAnswer::Yes);
    }
}

TEST(ExportWriterTest, AFileThatCannotBeWrittenIsReported)
{
    ExportFixture f;
    // The folder "missing" does not exist and the export does not create it, so the file can't be
    // opened for writing.
    EXPECT_EQ(f.Export({}, "missing/out.txt"), ExportResult::Failed);
    ASSERT_EQ(f.prompter.Questions().size(), 1u);
    EXPECT_EQ(f.prompter.Questions()[0].buttons, PromptButtons::RetryCancel);
    EXPECT_NE(f.prompter.Questions()[0].text.find("missing/out.txt"), std::string::npos);
}

// A full disk: a small export's bytes sit in the write buffer until the file is committed, and a
// failure there must still be reported, with the old file left whole.
TEST(ExportWriterTest, AFullDiskIsReportedAndKeepsTheOldFile)
{
    ExportFixture f;
    f.target.Write("out.txt", "old");
    // Yes answers the overwrite question, so the export gets as far as writing; the second
    // question is then the report of the failure.
    f.prompter.Script(PromptAnswer::Yes);
    ExportResult result;
    {
        // The limit lasts only for this block, so the checks below run without it.
        FileSizeLimit full(0);
        result = f.Export({});
    }
    EXPECT_EQ(result, ExportResult::Failed);
    ASSERT_EQ(f.prompter.Questions().size(), 2u);
    EXPECT_EQ(f.prompter.Questions()[1].buttons, PromptButtons::RetryCancel);
    EXPECT_EQ(f.target.Read("out.txt"), "old");
    // One file in the folder means that the failed export left no partial or temporary file beside
    // the old one.
    EXPECT_EQ(QDir(QString::fromStdString(f.target.Path())).entryList(QDir::Files).size(), 1);
}

// A symbolic link is an existing name, even one that points nowhere: nothing is written through it
// (creating its target) without a Yes.
TEST(ExportWriterTest, ALinkIsAnExistingNameEvenWhenDangling)
{
    for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        ExportFixture f;
        const std::string target = f.target.File("elsewhere.txt");
        // The link's target is never created, so a check that follows links would report out.txt
        // as missing and skip the question.
        ASSERT_EQ(symlink(target.c_str(), f.target.File("out.txt").c_str()), 0);
        f.prompter.Script(answer);
        EXPECT_EQ(f.Export({}), answer == PromptAnswer::Yes ? ExportResult::Written : ExportResult::Declined);
        ASSERT_EQ(f.prompter.Questions().size(), 1u);
        EXPECT_NE(f.prompter.Questions()[0].text.find("already exists"), std::string::npos);
        // After Yes the target exists, which shows that the export writes through the link and
        // does not put a plain file in its place.
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(target)), answer == PromptAnswer::Yes);
    }
}

} // namespace
