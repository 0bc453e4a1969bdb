/*
 * Checks how CSV files in a folder are opened and queried as tables. DriverFixture writes t.csv
 * and, if given, schema.ini, then connects to the folder; a recordset opened on that connection
 * runs a SELECT and hands out typed values by row and column, both counted from 0. The cases cover
 * connecting, column types and nulls, schema settings, and last lines without a line end.
 */
#include "TestSupport.h"
#include "store/CTextDriverRecordset.h"
#include "store/TextDriverReader.h"

#include <gtest/gtest.h>

namespace
{

using Type = CTextDriverRecordset::ColumnType;

// Members are destroyed in reverse order, so the database goes before the folder it was opened on
// is removed. An empty schema writes no schema.ini at all, which is a case of its own.
struct DriverFixture {
    TempFolder folder;
    CTextDriverDatabase database;

    DriverFixture(const std::string& table, const std::string& schema)
    {
        folder.Write("t.csv", table);
        if (!schema.empty())
            folder.Write("schema.ini", schema);
        database.OpenEx(TextDriverReader::ConnectString(folder.Path()));
    }
};

TEST(TextDriverTest, ConnectionNeedsAnExistingFolder)
{
    TempFolder folder;
    CTextDriverDatabase database;
    EXPECT_TRUE(database.OpenEx(TextDriverReader::ConnectString(folder.Path())));
    EXPECT_EQ(database.Directory(), folder.Path());
    EXPECT_FALSE(database.OpenEx(TextDriverReader::ConnectString(folder.File("missing/"))));
    EXPECT_FALSE(database.OpenEx("DSN=;Driver={x}"));
}

TEST(TextDriverTest, ColumnsAreTypedByTheirValuesAndEmptyValuesAreNull)
{
    // The query mixes case and leaves B without brackets, and both still find their columns. The
    // second row ends in two empty values, for C and D.
    DriverFixture f("A;B;C;D\r\n1;2.5;\"7\";x\r\n-3;4;;\r\n", "[t.csv]\r\nFormat=Delimited(;)\r\n");
    CTextDriverRecordset set;
    ASSERT_TRUE(set.Open(f.database, "select [a], B,[C],[D],[A] from [t.csv];").Ok());
    ASSERT_EQ(set.RowCount(), 2u);
    EXPECT_EQ(set.TypeOf(0), Type::Integer);
    EXPECT_EQ(set.TypeOf(1), Type::Number);
    EXPECT_EQ(set.TypeOf(2), Type::Text);
    EXPECT_EQ(set.TypeOf(3), Type::Text);
    std::optional<int32_t> value;
    ASSERT_TRUE(set.GetLong(0, 1, value).Ok());
    EXPECT_EQ(value, 2); // truncated toward zero
    ASSERT_TRUE(set.GetLong(0, 2, value).Ok());
    EXPECT_EQ(value, 7); // quoted text that holds a number converts
    // An empty value is a success without a number: the call has to clear the 7 left in value from
    // the read before.
    ASSERT_TRUE(set.GetLong(1, 2, value).Ok());
    EXPECT_EQ(value, std::nullopt);
    EXPECT_EQ(set.GetText(1, 3), std::nullopt);
    ASSERT_TRUE(set.GetLong(1, 4, value).Ok());
    EXPECT_EQ(value, -3); // a column selected twice
    const DriverStatus text = set.GetLong(0, 3, value);
    EXPECT_EQ(text.kind, DriverStatus::Error);
    // The message counts rows from 1, so row index 0 is reported as row 1.
    EXPECT_NE(text.text.find("column [D] of \"t.csv\", row 1"), std::string::npos);
}

TEST(TextDriverTest, SchemaDecidesDelimiterAndHeader)
{
    // With a wrong delimiter the header "A;B" stays one column, so neither A nor B is found. With
    // ColNameHeader=False the header line becomes the first row and columns go by position, so F2
    // starts with "B". A missing table is Refused, while an unknown column or a SELECT without
    // FROM is an Error.
    struct Case {
        const char* schema;
        const char* sql;
        DriverStatus::Kind kind;
        const char* firstValue;
    } cases[] = {
        {"[t.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n", "SELECT [B] FROM [t.csv]", DriverStatus::Done,
         "b\"q"},
        {"", "SELECT [B] FROM [t.csv]", DriverStatus::Error, nullptr}, // comma-separated without a section
        {"[T.CSV]\r\nColNameHeader=False\r\nFormat=Delimited(;)\r\n", "SELECT [F2] FROM [t.csv]", DriverStatus::Done,
         "B"},
        {"[t.csv]\r\nFormat=TabDelimited\r\n", "SELECT [A] FROM [t.csv]", DriverStatus::Error, nullptr},
        {"[t.csv]\r\nFormat=Delimited(;)\r\n", "SELECT [B] FROM [missing.csv]", DriverStatus::Refused, nullptr},
        {"[t.csv]\r\nFormat=Delimited(;)\r\n", "SELECT [B] [t.csv]", DriverStatus::Error, nullptr},
    };
    for (const Case& c : cases) {
        DriverFixture f("A;B\r\n1;\"b\"\"q\"\r\n", c.schema);
        CTextDriverRecordset set;
        const DriverStatus status = set.Open(f.database, c.sql);
        EXPECT_EQ(status.kind, c.kind) << c.schema << c.sql << ": " << status.text;
        if (c.firstValue) {
            ASSERT_GE(set.RowCount(), 1u);
            EXPECT_EQ(set.GetText(0, 0), c.firstValue) << c.schema;
        }
    }
}

// Files that other programs wrote may end their last line, or their only one, without a line end.
TEST(TextDriverTest, LastLineWithoutLineEnd)
{
    // In the last case the blank line gives no row, and the lone carriage return at the end is not
    // part of the value: rows 1;x and 2;y, with "y" last.
    const struct Case {
        const char* table;
        size_t rows;
        const char* lastB; // null when there is no row
    } cases[] = {
        {"A;B", 0, nullptr},
        {"\xEF\xBB\xBF"
         "A;B",
         0, nullptr},
        {"A;B\r", 0, nullptr},
        {"A;B\r\n1;x", 1, "x"},
        {"A;B\r\n1;x\r\n\r\n2;y\r", 2, "y"},
    };
    for (const Case& c : cases) {
        for (const bool streaming : {false, true}) {
            DriverFixture f(c.table, "[t.csv]\r\nFormat=Delimited(;)\r\n");
            CTextDriverRecordset set;
            ASSERT_TRUE(set.Open(f.database, "SELECT [A],[B] FROM [t.csv]", streaming).Ok()) << c.table;
            size_t rows = set.RowCount();
            std::optional<std::string> lastB;
            // When streaming, rows are counted by stepping with NextRow, and the current one is
            // read as row 0. Otherwise the last row is at rows - 1, which needs at least one row
            // because size_t would wrap at 0.
            if (streaming) {
                for (rows = 0; set.NextRow(); ++rows)
                    lastB = set.GetText(0, 1);
            } else if (rows > 0) {
                lastB = set.GetText(rows - 1, 1);
            }
            EXPECT_EQ(rows, c.rows) << c.table << (streaming ? " streaming" : "");
            EXPECT_EQ(lastB, c.lastB ? std::optional<std::string>(c.lastB) : std::nullopt) << c.table;
        }
    }
}

} // namespace
