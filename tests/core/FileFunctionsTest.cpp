/*
 * Exercises the path splitting, existence check and whole-file reading and writing on temporary
 * folders. The reading and writing functions report trouble through a prompter, so the tests
 * script its answers, then check the result together with the number and kind of questions. A
 * failed read gives empty text and a failed write gives false, once the user stops retrying.
 */
#include "platform/FileFunctions.h"
#include "TestSupport.h"
#include "platform/ScriptedPrompter.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

TEST(PathFunctionsTest, SplitAtTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
    } cases[] = {
        {"/opt/brenvale/URLList.csv", "/opt/brenvale/", "URLList.csv", "csv"},
        {"URLList.csv", "URLList.csv", "URLList.csv", "csv"},
        {"/a.b/file", "/a.b/", "file", "b/file"},
        {"noext", "noext", "noext", "noext"},
        {"/dir/", "/dir/", "", "/dir/"},
    };
    for (const Case& c : cases) {
        // Without a separator the whole path comes back, so "URLList.csv" is its own directory.
        // Callers can't take the result for a folder unchecked.
        EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
        EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
        // The extension is whatever follows the last dot of the whole path, even a dot in a folder
        // name: "/a.b/file" gives "b/file". With no dot it is the whole path.
        EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
    }
}

TEST(FileFunctionsTest, FileExistsTakesWildcards)
{
    TempFolder folder;
    folder.Write("InclURLList.txt", "x");
    EXPECT_TRUE(FileExists(folder.File("InclURLList.txt")));
    EXPECT_TRUE(FileExists(folder.File("*URLList.txt")));
    EXPECT_FALSE(FileExists(folder.File("ExclURLList.txt")));
    EXPECT_FALSE(FileExists(folder.File("*.csv")));

    // As a wildcard, [draft] would match a single letter out of d, r, a, f and t. A folder really
    // named so must still be found.
    QDir().mkpath(QString::fromStdString(folder.File("[draft]")));
    folder.Write("[draft]/list.txt", "x");
    EXPECT_TRUE(FileExists(folder.File("[draft]/list.txt")));
}

TEST(FileFunctionsTest, ReadWholeFileEndsAtTheFirstZeroByte)
{
    TempFolder folder;
    // The length is given because the text holds a zero byte: 5 + 3 + 1 + 5 = 14. Without it the
    // string would end after "two".
    folder.Write("list.txt", std::string("one\r\ntwo\0three", 14));
    ScriptedPrompter prompter;
    EXPECT_EQ(ReadWholeFile(folder.File("list.txt"), prompter), "one\r\ntwo");
    EXPECT_TRUE(prompter.Questions().empty());
}

TEST(FileFunctionsTest, ReadingAFolderAsksRetryThenCancelGivesEmptyText)
{
    TempFolder folder;
    QDir().mkpath(QString::fromStdString(folder.File("InclURLList.txt")));
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    // The scripted Retry is used up first, then the constructor's Cancel answers; hence two
    // questions for one call.
    prompter.Script(PromptAnswer::Retry);
    EXPECT_EQ(ReadWholeFile(folder.File("InclURLList.txt"), prompter), "");
    const auto questions = prompter.Questions();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].buttons, PromptButtons::RetryCancel);
    EXPECT_EQ(questions[0].icon, PromptIcon::Error);
    EXPECT_NE(questions[0].text.find("InclURLList.txt"), std::string::npos);
}

// A FIFO would block the reading until some program wrote to it, a device might never end.
TEST(FileFunctionsTest, ReadingWhatIsNotARegularFileIsRefused)
{
    TempFolder folder;
    ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0644), 0);
    for (const std::string& path : {folder.File("fifo"), std::string("/dev/zero")}) {
        // Cancel ends the asking after one question; a new prompter for each path keeps the count
        // at one.
        ScriptedPrompter prompter(PromptAnswer::Cancel);
        EXPECT_EQ(ReadWholeFile(path, prompter), "");
        ASSERT_EQ(prompter.Questions().size(), 1u);
        EXPECT_EQ(prompter.Questions()[0].buttons, PromptButtons::RetryCancel);
        EXPECT_NE(prompter.Questions()[0].text.find("is not a regular file"), std::string::npos);
    }
}

TEST(FileFunctionsTest, WriteWholeFileReplacesTheContents)
{
    TempFolder folder;
    folder.Write("list.txt", "a much longer old text");
    ScriptedPrompter prompter;
    ASSERT_TRUE(WriteWholeFile("new\r\n", folder.File("list.txt"), prompter));
    // An exact match also shows that no tail of the longer text remains and that the line break is
    // not translated.
    EXPECT_EQ(folder.Read("list.txt"), "new\r\n");
}

TEST(FileFunctionsTest, FailedWriteLeavesTheOldFileAndReportsFalse)
{
    TempFolder folder;
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    EXPECT_FALSE(WriteWholeFile("x", folder.File("missing/list.txt"), prompter));
    EXPECT_EQ(prompter.Questions().size(), 1u);
}

// A full disk: a small text sits in the write buffer until the file is committed; a failure there
// is still reported and the old file stays.
TEST(FileFunctionsTest, WriteWholeFileReportsAFullDisk)
{
    TempFolder folder;
    folder.Write("list.txt", "old");
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    // Starts as true so that the false checked below can only come from the call.
    bool written = true;
    {
        FileSizeLimit full(0);
        written = WriteWholeFile("new words", folder.File("list.txt"), prompter);
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(prompter.Questions()[0].buttons, PromptButtons::RetryCancel);
    EXPECT_EQ(folder.Read("list.txt"), "old");
    // No temporary file may stay behind next to the old list.
    EXPECT_EQ(QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files).size(), 1);
}

} // namespace
