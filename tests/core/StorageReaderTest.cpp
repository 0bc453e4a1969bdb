/*
 * Runs the two readers of the stored list files, TextDriverReader and TextReader, over the same
 * files and checks where they agree and where they differ. Most tests write the files through
 * StoredFiles, whose Driver and Text each load them into a fresh Loaded with the questions that
 * were asked. Names, Tree and ExpectReadBack turn the loaded searches into values that can be
 * compared. The last tests go through a whole document instead, where the driver runs first and
 * the text reader takes over when it fails.
 */
#include "StoreFixtures.h"
#include "store/StorageFormat.h"
#include "store/StorageWriter.h"
#include "store/TextDriverReader.h"
#include "store/TextReader.h"

#include <gtest/gtest.h>

namespace
{

// Kept as std::string so that the rows of a test can be joined on with +.
const std::string SearchHeader = StorageFormat::SearchListHeader;
const std::string URLHeader = StorageFormat::URLListHeader;

// The outcome of one load. It owns the searches and a copy of the questions, so it can be checked
// after the prompter is gone.
struct Loaded {
    bool result = false;
    SearchList searches;
    std::vector<ScriptedPrompter::Question> questions;
};

// One set of stored files in a folder of its own. The schema is given only by a test that needs
// another one.
struct StoredFiles {
    TempFolder folder;

    StoredFiles(const std::string& searchList, const std::string& urlList,
                const std::string& schema = StorageFormat::SchemaText)
    {
        folder.Write("SearchList.csv", searchList);
        folder.Write("URLList.csv", urlList);
        folder.Write("schema.ini", schema);
    }

    Loaded Read(bool (*load)(const std::string&, SearchList&, Prompter&)) const
    {
        Loaded loaded;
        // Cancel answers a Retry question, so that a load that fails ends instead of trying again.
        ScriptedPrompter prompter(PromptAnswer::Cancel);
        loaded.result = load(folder.File("SearchList.csv"), loaded.searches, prompter);
        loaded.questions = prompter.Questions();
        return loaded;
    }
    // These two call a reader directly, without the document's fallback, so a failure of the
    // driver shows as its own result.
    Loaded Driver() const { return Read(&TextDriverReader::Load); }
    Loaded Text() const { return Read(&TextReader::Load); }
};

std::vector<std::string> Names(const SearchList& searches)
{
    std::vector<std::string> names;
    for (const auto& search : searches)
        names.push_back(search->Name);
    return names;
}

// "id<-parent" for each record of a search, parent "-" when it has none.
std::string Tree(const CQueryItem& search)
{
    // The arrow is followed by the parent's ID or "-", so a record 0 without a parent reads "0<--
    // ". Only IDs are shown: two records with the same ID look alike here.
    std::string text;
    for (const auto& item : search.URLItems)
        text += std::to_string(item->ID) + "<-" + (item->Parent ? std::to_string(item->Parent->ID) : "-") + " ";
    return text;
}

// Both readers load the files without a question into one search whose records give read.
template <typename Read, typename Fields>
void ExpectReadBack(const StoredFiles& files, const char* what, const Read& read, Fields fieldsOf)
{
    // Both loads have run before the first check. A failed ASSERT leaves only this function and
    // the caller goes on to its next case, which is why each message carries what.
    for (const Loaded& loaded : {files.Driver(), files.Text()}) {
        ASSERT_TRUE(loaded.result) << what;
        EXPECT_TRUE(loaded.questions.empty()) << what;
        ASSERT_EQ(loaded.searches.size(), 1u) << what;
        // Read is a vector of the tuples that fieldsOf returns; comparing it whole also checks the
        // number and order of the records.
        Read got;
        for (const auto& item : loaded.searches.front()->URLItems)
            got.push_back(fieldsOf(*item));
        EXPECT_EQ(got, read) << what;
    }
}

TEST(StorageReaderTest, SearchRowsDifferBetweenTheReaders)
{
    // The driver treats an empty field as null and drops rows without an ID or URL, but takes a
    // row that lacks its last number. The text reader keeps empty fields but wants six of them,
    // and leaves doubled quotes as they stand. An open quote ends with its line in both, so only
    // its own row is lost and the next one still loads.
    struct Case {
        const char* what;
        std::string rows;
        std::vector<std::string> driver;
        std::vector<std::string> text;
    } cases[] = {
        {"empty URL: dropped by the driver, kept as text",
         "0;\"a\";\"\";3;0;0\r\n1;\"b\";\"http://b/\";3;0;0\r\n",
         {"b"},
         {"a", "b"}},
        {"quoted ';' stays in the name", "0;\"x;y\";\"http://a/\";3;0;0\r\n", {"x;y"}, {"x;y"}},
        {"doubled quote: one by the driver, both as text",
         "0;\"a\"\"b\";\"http://a/\";3;0;0\r\n",
         {"a\"b"},
         {"a\"\"b"}},
        {"five fields are too few as text", "0;\"a\";\"http://a/\";3;0\r\n", {"a"}, {}},
        {"unbalanced quote swallows the row", "0;\"a;http://a/;3;0;0\r\n1;\"b\";\"http://b/\";3;0;0\r\n", {"b"}, {"b"}},
        {"blank lines are no rows", "\r\n0;\"a\";\"http://a/\";3;0;0\r\n\r\n", {"a"}, {"a"}},
        {"LF line ends", "0;\"a\";\"http://a/\";3;0;0\n1;\"b\";\"http://b/\";3;0;0\n", {"a", "b"}, {"a", "b"}},
        {"extra columns are ignored", "0;\"a\";\"http://a/\";3;0;0;extra;more\r\n", {"a"}, {"a"}},
        {"null ID: dropped by the driver", ";\"a\";\"http://a/\";3;0;0\r\n", {}, {"a"}},
    };
    for (const Case& c : cases) {
        const StoredFiles files(SearchHeader + c.rows, URLHeader);
        const Loaded driver = files.Driver();
        EXPECT_TRUE(driver.result) << c.what;
        // Rows the driver drops are dropped silently: the load succeeds and nothing is asked.
        EXPECT_TRUE(driver.questions.empty()) << c.what;
        EXPECT_EQ(Names(driver.searches), c.driver) << c.what;
        EXPECT_EQ(Names(files.Text().searches), c.text) << c.what;
    }
}

TEST(StorageReaderTest, NumbersNullsAndBOM)
{
    // The byte-order mark stands right before the first column name. Were it taken as part of the
    // name, the column ID would not be found.
    const StoredFiles files("\xEF\xBB\xBF" + SearchHeader + "7;\"a\";\"http://a/\";;;\r\n" +
                                "8;\"b\";\"http://b/\";5;-3;4096\r\n",
                            URLHeader);
    for (const Loaded& loaded : {files.Driver(), files.Text()}) {
        ASSERT_EQ(loaded.searches.size(), 2u);
        const CQueryItem& a = *loaded.searches.front();
        const CQueryItem& b = *loaded.searches.back();
        EXPECT_EQ(a.ID, 7);
        EXPECT_EQ(a.MaxDepthLevel, 2); // empty numbers keep a new search's values
        EXPECT_EQ(a.MaxPages, 0);
        EXPECT_EQ(a.MaxKBytes, 0);
        EXPECT_EQ(b.MaxDepthLevel, 5);
        // A negative limit is loaded as stored; neither reader corrects it.
        EXPECT_EQ(b.MaxPages, -3);
        EXPECT_EQ(b.MaxKBytes, 4096);
    }
}

// Files from other programs: CR-only line ends and UTF-16 with a byte-order mark read whole.
TEST(StorageReaderTest, ForeignLineEndsAndUtf16ReadWholeThroughBothReaders)
{
    // The bytes C3 A9 are one character in UTF-8, so a wrong decoding shows in the name.
    const std::string searches = SearchHeader + "0;\"caf\xC3\xA9\";\"http://a/\";3;0;0\r\n";
    const std::string rows = URLHeader + "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;3;0\r\n"
                                         "1;0;0;\"http://a/1\";\"\";\"\";\"\";\"\";1;0;0;1;0\r\n";
    // Each line ended in CR and LF; without the LF a lone CR is left.
    auto crOnly = [](std::string text) {
        std::erase(text, '\n');
        return text;
    };
    // Writes the byte-order mark and then each 16-bit unit in the order asked for: U+00E9 becomes
    // E9 00 in little-endian and 00 E9 in big-endian order. The braces build the string from
    // single characters, so zero bytes are kept.
    auto utf16 = [](const std::string& text, bool littleEndian) {
        std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (QChar c : QString::fromStdString(text)) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            out += littleEndian ? std::string{low, high} : std::string{high, low};
        }
        return out;
    };
    // Only the two lists change their form; schema.ini stays as it is in all three.
    const StoredFiles cases[] = {{crOnly(searches), crOnly(rows)},
                                 {utf16(searches, true), utf16(rows, true)},
                                 {utf16(searches, false), utf16(rows, false)}};
    for (const StoredFiles& files : cases) {
        for (const Loaded& loaded : {files.Driver(), files.Text()}) {
            EXPECT_TRUE(loaded.questions.empty());
            ASSERT_EQ(loaded.searches.size(), 1u);
            // The name comes back in UTF-8 whatever the encoding of the file.
            EXPECT_EQ(loaded.searches.front()->Name, "caf\xC3\xA9");
            EXPECT_EQ(Tree(*loaded.searches.front()), "0<-- 1<-0 ");
        }
    }
}

TEST(StorageReaderTest, RecordRowsAttachAlikeThroughBothReaders)
{
    // The first two searches share the ID 0, so rows for 0 have two possible owners.
    const std::string searches = SearchHeader + "0;\"first\";\"http://a/\";3;0;0\r\n"
                                                "0;\"same id\";\"http://b/\";3;0;0\r\n"
                                                "1;\"second\";\"http://c/\";3;0;0\r\n";
    // A parent is looked up among the records already read for that search. Record 1 names 5,
    // which comes four rows later, so it gets no parent, while 5 finds 2. The second record 2 is
    // kept too, but 6 goes to the first. The last row names search 9, which is not in the list,
    // and is dropped.
    const std::string rows = URLHeader + "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;3;0\r\n"
                                         "1;0;5;\"http://a/1\";\"\";\"\";\"\";\"\";1;0;0;1;0\r\n" // later parent
                                         "0;1;-1;\"http://c/\";\"\";\"\";\"\";\"\";0;0;0;1;0\r\n"
                                         "2;0;0;\"http://a/2\";\"\";\"\";\"\";\"\";1;0;0;1;0\r\n"
                                         "5;0;2;\"http://a/5\";\"\";\"\";\"\";\"\";2;0;0;1;0\r\n"
                                         "2;0;-1;\"http://a/dup\";\"\";\"\";\"\";\"\";0;0;0;1;0\r\n"
                                         "6;0;2;\"http://a/6\";\"\";\"\";\"\";\"\";2;0;0;1;0\r\n" // first 2
                                         "1;9;-1;\"http://none/\";\"\";\"\";\"\";\"\";0;0;0;1;0\r\n";
    const StoredFiles files(searches, rows);
    for (const Loaded& loaded : {files.Driver(), files.Text()}) {
        ASSERT_EQ(loaded.searches.size(), 3u);
        auto search = loaded.searches.begin();
        EXPECT_EQ(Tree(**search), "0<-- 1<-- 2<-0 5<-2 2<-- 6<-2 ");
        EXPECT_EQ((*std::next(search, 1))->URLItems.size(), 0u); // same ID: rows go to the first
        // The record 0 of search 1 does not clash with the 0 of the first search: IDs count within
        // one search.
        EXPECT_EQ(Tree(**std::next(search, 2)), "0<-- ");
        // Tree shows "6<-2" for either record 2, so the pointers are compared: position 5 holds
        // record 6 and position 2 the first record 2.
        EXPECT_EQ((*std::next((*search)->URLItems.begin(), 5))->Parent,
                  std::next((*search)->URLItems.begin(), 2)->get());
    }
}

TEST(StorageReaderTest, StoredStatesMapAlikeThroughBothReaders)
{
    // A stored 2 comes back as Done with the code Cancelled, although its stored code is 0. States
    // outside 0 to 3, such as 7 and -1, load as Waiting. A code without a name, such as 5, is kept
    // as its number.
    struct Case {
        int storedState;
        int storedCode;
        URLState state;
        URLCode code;
    } cases[] = {{0, 5, URLState::None, URLCode(5)},         {1, 0, URLState::Waiting, URLCode::Ok},
                 {2, 0, URLState::Done, URLCode::Cancelled}, {3, 12007, URLState::Done, URLCode::NameNotResolved},
                 {7, 0, URLState::Waiting, URLCode::Ok},     {-1, 0, URLState::Waiting, URLCode::Ok}};
    std::string rows = URLHeader;
    // The rows differ only in code and state. They share the ID 0, which is allowed: a repeated ID
    // does not drop a row.
    for (const Case& c : cases)
        rows += "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;" + std::to_string(c.storedCode) + ";" +
                std::to_string(c.storedState) + ";0\r\n";
    const StoredFiles files(SearchHeader + "0;\"a\";\"http://a/\";3;0;0\r\n", rows);
    for (const Loaded& loaded : {files.Driver(), files.Text()}) {
        ASSERT_EQ(loaded.searches.size(), 1u);
        // Records keep the order of their rows, so one iterator can step along with the cases.
        auto item = loaded.searches.front()->URLItems.begin();
        for (const Case& c : cases) {
            EXPECT_EQ((*item)->State, c.state) << c.storedState;
            EXPECT_EQ((*item)->Code, c.code) << c.storedState;
            ++item;
        }
    }
}

// Status, Redirect, FinalURL (and later ContentType, ResponseMs, Fetched) and Checked came after the
// first thirteen columns, in that order: files written before each of them load it as 0, empty or
// false, through both readers.
TEST(StorageReaderTest, LaterColumnsLoadAndFilesWithoutThemLoadWithDefaults)
{
    const std::string searches = SearchHeader + "0;\"a\";\"http://a/\";3;0;0\r\n";
    // Spelled out rather than taken from StorageFormat, whose header grows with each new column
    // while this one must stay as it was.
    const std::string first13 =
        "ID;Query_ID;Parent_ID;URL;Name;Title;Keywords;Description;DepthLevel;Length;Code;State;Deleted";
    // The third row stores 7 in Checked and is expected as true: anything but 0 counts, not only
    // 1.
    const std::string current =
        URLHeader + "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;3;0;200;0;\"\";\"\";0;\"\";0\r\n"
                    "1;0;0;\"http://a/x\";\"\";\"\";\"\";\"\";1;0;0;3;0;404;301;\"http://b/x\";\"\";0;\"\";1\r\n"
                    "2;0;0;\"http://a/y\";\"\";\"\";\"\";\"\";1;0;12007;3;0;0;0;\"\";\"\";0;\"\";7\r\n"
                    "3;0;0;\"http://a/z\";\"\";\"\";\"\";\"\";1;0;13005;3;0;302;302;\"http://a/w\";\"\";0;\"\";0\r\n";
    const std::string withFinalURL = first13 +
                                     ";Status;Redirect;FinalURL\r\n"
                                     "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;3;0;200;0;\"\"\r\n"
                                     "1;0;0;\"http://a/x\";\"\";\"\";\"\";\"\";1;0;0;3;0;404;301;\"http://b/x\"\r\n";
    const std::string withStatus = first13 + ";Status\r\n"
                                             "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;3;0;200\r\n"
                                             "1;0;0;\"http://a/x\";\"\";\"\";\"\";\"\";1;0;0;3;0;404\r\n"
                                             "2;0;0;\"http://a/y\";\"\";\"\";\"\";\"\";1;0;12007;3;0;0\r\n";
    const std::string older = first13 + "\r\n"
                                        "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;3;0\r\n"
                                        "1;0;0;\"http://a/x\";\"\";\"\";\"\";\"\";1;0;0;3;1\r\n";
    // Status, Redirect, FinalURL and Checked of each record.
    using Read = std::vector<std::tuple<int32_t, int32_t, std::string, bool>>;
    // The checks after the loop pick cases by position, 3 for the files without Status and 0 for
    // those with all columns, so a new case belongs at the end.
    const struct Case {
        const char* what;
        StoredFiles files;
        Read read;
    } cases[] = {
        {"all columns",
         {searches, current},
         {{200, 0, "", false}, {404, 301, "http://b/x", true}, {0, 0, "", true}, {302, 302, "http://a/w", false}}},
        {"written before Checked", {searches, withFinalURL}, {{200, 0, "", false}, {404, 301, "http://b/x", false}}},
        {"written before Redirect and FinalURL",
         {searches, withStatus},
         {{200, 0, "", false}, {404, 0, "", false}, {0, 0, "", false}}},
        {"written before Status", {searches, older}, {{0, 0, "", false}, {0, 0, "", false}}},
    };
    for (const Case& c : cases) {
        ExpectReadBack(c.files, c.what, c.read, [](const CURLItem& item) {
            return std::tuple(item.Status, item.Redirect, item.FinalURL, item.Checked);
        });
    }
    // The columns before them still read as before.
    EXPECT_EQ(cases[3].files.Driver().searches.front()->URLItems.back()->Deleted, 1);
    // The last row stores the code 13005, which must load as RedirectLoop beside the newer
    // columns.
    EXPECT_EQ(cases[0].files.Text().searches.front()->URLItems.back()->Code, URLCode::RedirectLoop);
}

// ContentType, ResponseMs and Fetched follow FinalURL: a saved record reads back whole through both
// readers, files written before them load as not fetched, and a time read from a damaged file is
// never negative.
TEST(StorageReaderTest, FetchDetailsRoundTripAndOlderOrDamagedFilesLoadAsNotFetched)
{
    SearchList saved;
    CQueryItem& search = AddTestSearch(saved, "a", "http://a/");
    CURLItem& fetched = AddTestItem(search, 0, "http://a/");
    fetched.State = URLState::Done;
    fetched.Status = 200;
    fetched.ContentType = "text/html";
    fetched.ResponseMs = 875;
    fetched.Fetched = "2026-12-18T04:40:10Z";
    // This record is left as it was made, so the saved file also holds one that was never fetched
    // and must read back with empty values.
    AddTestItem(search, 1, "http://a/later", &fetched);
    TempFolder folder;
    ScriptedPrompter prompter;
    // The saved folder is only the source: the first case below reads its two lists as text and
    // writes them into a StoredFiles folder, next to a schema.ini.
    ASSERT_TRUE(StorageWriter::Save(saved, folder.File("SearchList.csv"), prompter));

    const std::string searches = SearchHeader + "0;\"a\";\"http://a/\";3;0;0\r\n";
    const std::string beforeThem = "ID;Query_ID;Parent_ID;URL;Name;Title;Keywords;Description;DepthLevel;Length;"
                                   "Code;State;Deleted;Status;Redirect;FinalURL\r\n"
                                   "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;3;0;200;0;\"\"\r\n";
    // Only the time is damaged: -40 becomes 0, while the type and the date in the same row are
    // kept. The row ends before Checked, and both readers accept the missing last field.
    const std::string damaged = URLHeader + "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;3;0;200;0;\"\";"
                                            "\"image/png\";-40;\"2026-01-02T03:04:05Z\"\r\n";
    // ContentType, ResponseMs and Fetched of each record.
    using Read = std::vector<std::tuple<std::string, int32_t, std::string>>;
    const struct Case {
        const char* what;
        StoredFiles files;
        Read read;
    } cases[] = {
        {"saved",
         {folder.Read("SearchList.csv"), folder.Read("URLList.csv")},
         {{"text/html", 875, "2026-12-18T04:40:10Z"}, {"", 0, ""}}},
        {"written before them", {searches, beforeThem}, {{"", 0, ""}}},
        {"a negative time", {searches, damaged}, {{"image/png", 0, "2026-01-02T03:04:05Z"}}},
    };
    for (const Case& c : cases) {
        // The columns before them still read as before.
        ExpectReadBack(c.files, c.what, c.read, [](const CURLItem& item) {
            // The lambda runs for each record of each reader, so the older column is checked along
            // with the new ones: 200 for the start page, 0 for the record not yet fetched.
            EXPECT_EQ(item.Status, item.URL == "http://a/" ? 200 : 0);
            return std::tuple(item.ContentType, item.ResponseMs, item.Fetched);
        });
    }
}

TEST(StorageReaderTest, DriverCutsTextTo255AndTextReaderKeepsItWhole)
{
    // Both texts are longer than 255: the title has 300 characters and the final URL 309.
    const std::string title(300, 't');
    const std::string finalURL = "http://b/" + std::string(300, 'f');
    const StoredFiles files(SearchHeader + "0;\"a\";\"http://a/\";3;0;0\r\n",
                            URLHeader + "0;0;-1;\"http://a/\";\"\";\"" + title + "\";\"\";\"\";0;0;0;1;0;200;301;\"" +
                                finalURL + "\"\r\n");
    EXPECT_EQ(files.Driver().searches.front()->URLItems.front()->Title, std::string(255, 't'));
    EXPECT_EQ(files.Text().searches.front()->URLItems.front()->Title, title);
    EXPECT_EQ(files.Driver().searches.front()->URLItems.front()->FinalURL, finalURL.substr(0, 255));
    EXPECT_EQ(files.Text().searches.front()->URLItems.front()->FinalURL, finalURL);
}

TEST(StorageReaderTest, HeaderOnlyURLListLeavesEverySearchEmpty)
{
    // A list with no rows is valid. Both searches must load, each without records.
    const StoredFiles files(SearchHeader + "0;\"a\";\"http://a/\";3;0;0\r\n1;\"b\";\"http://b/\";3;0;0\r\n", URLHeader);
    for (const Loaded& loaded : {files.Driver(), files.Text()}) {
        ASSERT_EQ(loaded.searches.size(), 2u);
        for (const auto& search : loaded.searches)
            EXPECT_TRUE(search->URLItems.empty());
    }
}

TEST(StorageReaderTest, TextReaderReadsNumbersLeniently)
{
    // Blanks and tabs in front are skipped, and reading stops at the first character that is no
    // digit: " 12abc" gives 12 and "abc" gives 0. Values too large for 32 bits stop at the nearest
    // end. The lowest is written as -2147483647 - 1 because 2147483648 is no int literal.
    const std::pair<const char*, int32_t> cases[] = {
        {"12", 12},
        {" 12abc", 12},
        {"-5", -5},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"\t3", 3},
    };
    for (const auto& [field, value] : cases)
        EXPECT_EQ(TextReader::LenientNumber(field), value) << field;
}

// Each failure of the driver path is reported once; the text reader then loads the same files.
TEST(StorageReaderTest, DriverFailuresFallBackToTheTextReader)
{
    const std::string goodSearches = SearchHeader + "0;\"a\";\"http://a/\";3;0;0\r\n";
    const std::string goodRows = URLHeader + "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;1;0\r\n";
    // The item counts are those of the text reader. It reads numbers leniently, so the rows with
    // "x1" and "1e12" load and give two items. It loads the files under a foreign schema too. A
    // record row of twelve fields is too short for it, so the search loads without records.
    struct Case {
        const char* what;
        std::string searches;
        std::string rows;
        std::string schema;
        std::string message;
        PromptIcon icon;
        size_t items;
    } cases[] = {
        {"text in a number column", goodSearches, goodRows + "x1;0;-1;\"http://a/1\";\"\";\"\";\"\";\"\";1;0;0;1;0\r\n",
         StorageFormat::SchemaText, "Data type mismatch", PromptIcon::None, 2},
        {"number out of range", goodSearches, goodRows + "1;0;-1;\"http://a/1\";\"\";\"\";\"\";\"\";1;1e12;0;1;0\r\n",
         StorageFormat::SchemaText, "out of range", PromptIcon::None, 2},
        {"schema.ini with other content", goodSearches, goodRows, "[Other.csv]\r\nFormat=TabDelimited\r\n",
         "The column [ID] is not in \"SearchList.csv\"", PromptIcon::None, 1},
        {"unsupported format", goodSearches, goodRows, "[SearchList.csv]\r\nFormat=FixedLength\r\n", "is not supported",
         PromptIcon::None, 1},
        {"a missing column", goodSearches,
         "ID;Query_ID;Parent_ID;URL;Name;Title;Keywords;Description;DepthLevel;Length;Code;State\r\n"
         "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;1\r\n",
         StorageFormat::SchemaText, "The column [Deleted] is not in \"URLList.csv\"", PromptIcon::None, 0},
    };
    for (const Case& c : cases) {
        // A new document for each case, so that questions and searches of an earlier case cannot
        // be counted here.
        DocumentFixture fixture;
        fixture.folder.Write("SearchList.csv", c.searches);
        fixture.folder.Write("URLList.csv", c.rows);
        fixture.folder.Write("schema.ini", c.schema);
        // Opening succeeds although the driver failed, because the text reader's load counts.
        ASSERT_TRUE(fixture.Open()) << c.what;
        const auto questions = fixture.prompter.Questions();
        // Exactly one question: the driver reports its failure and the text reader adds none of
        // its own.
        ASSERT_EQ(questions.size(), 1u) << c.what;
        // Only a part of the message is compared, as the rest may name details such as the column.
        EXPECT_NE(questions[0].text.find(c.message), std::string::npos) << c.what << ": " << questions[0].text;
        EXPECT_EQ(questions[0].buttons, PromptButtons::Ok);
        EXPECT_EQ(questions[0].icon, c.icon);
        // Loaded once, by the text reader.
        const SearchList& searches = fixture.document->GetSearchList();
        // More than one search would mean that what the driver had read before it failed was left
        // in the list.
        ASSERT_EQ(searches.size(), 1u) << c.what;
        EXPECT_EQ(searches.front()->URLItems.size(), c.items) << c.what;
    }
}

TEST(StorageReaderTest, MissingURLListIsReportedByBothPaths)
{
    DocumentFixture fixture;
    fixture.folder.Write("schema.ini", StorageFormat::SchemaText);
    fixture.folder.Write("SearchList.csv", SearchHeader + "0;\"a\";\"http://a/\";3;0;0\r\n");
    // Opened directly and with URLList.csv left out; the document still reports success.
    EXPECT_TRUE(fixture.document->OnOpenDocument(fixture.SearchListPath()));
    const auto questions = fixture.prompter.Questions();
    // The driver asks first and only informs. The text reader then misses the same file and offers
    // Retry or Cancel.
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].text, "Cannot open recordset");
    EXPECT_EQ(questions[0].icon, PromptIcon::Error);
    EXPECT_EQ(questions[1].buttons, PromptButtons::RetryCancel);
    // The search itself is kept, since its own list could be read, and it is there once although
    // two readers ran.
    ASSERT_EQ(fixture.document->GetSearchList().size(), 1u);
}

TEST(StorageReaderTest, VanishedFolderIsReportedAndLeavesAnEmptyDocument)
{
    DocumentFixture fixture;
    // A second document on a folder that does not exist. It shares the fixture's prompter, so its
    // questions are found there.
    CBrenvaleDoc document(fixture.prompter, fixture.settings, fixture.folder.File("gone/"));
    // Both calls return true even though nothing can be written or read; the failures reach the
    // user only as questions.
    EXPECT_TRUE(document.OnNewDocument());
    EXPECT_TRUE(document.OnOpenDocument(fixture.folder.File("gone/SearchList.csv")));
    EXPECT_TRUE(document.GetSearchList().empty());
    EXPECT_EQ(document.GetActiveSearch(), nullptr);
    const auto questions = fixture.prompter.Questions();
    ASSERT_EQ(questions.size(), 4u); // cannot create; cannot open database; two unreadable files
    // Question 0 comes from OnNewDocument, so the first one about opening is at index 1.
    EXPECT_EQ(questions[1].text, "Cannot open database");
    EXPECT_EQ(questions[1].icon, PromptIcon::None);
}

} // namespace
