#pragma once

#include "store/CTextDriverDatabase.h"

#include <QByteArray>
#include <QFile>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A snapshot of one delimited text file, read the way a text driver reads it: the file's section
// of "schema.ini" gives the delimiter and whether the first line names the columns; the statement
// "SELECT [col],... FROM [file]" picks the columns by name. Columns are typed from their values,
// empty values are null and text values are cut to 255 characters.
class CTextDriverRecordset
{
public:
    enum class ColumnType { Integer, Number, Text };

    CTextDriverRecordset() = default;
    CTextDriverRecordset(const CTextDriverRecordset&) = delete;
    CTextDriverRecordset& operator=(const CTextDriverRecordset&) = delete;
    ~CTextDriverRecordset() { Close(); }

    // Refused when the file cannot be read; an error for a bad statement, an unknown column or a
    // schema the driver does not support. A streaming recordset holds one row at a time: NextRow
    // reads the next one into row 0, so a file of any length needs no more memory than its map.
    DriverStatus Open(const CTextDriverDatabase& database, const std::string& sql, bool streaming = false);
    void Close();
    // Streaming only: false after the last row.
    bool NextRow();

    size_t RowCount() const { return m_rowCount; }
    size_t ColumnCount() const { return m_columns.size(); }
    ColumnType TypeOf(size_t column) const { return m_columns[column].type; }

    // The text of a selected column in a row; nullopt for null.
    std::optional<std::string> GetText(size_t row, size_t column) const;
    // The value as a 32-bit number: nullopt for null, an error for text that is not a number or a
    // number out of range.
    DriverStatus GetLong(size_t row, size_t column, std::optional<int32_t>& value) const;

private:
    // A field of a selected column: where its text lies in the file. Files of 1 GiB or more are refused.
    struct Cell {
        uint32_t offset = 0;
        uint32_t length : 30 = 0;
        uint32_t quoted : 1 = 0;
        uint32_t escaped : 1 = 0; // holds doubled quotes
    };
    struct Column {
        std::string name;
        size_t fileIndex = 0;
        ColumnType type = ColumnType::Integer;
    };

    std::string_view Raw(const Cell& cell) const;
    const Cell& CellAt(size_t row, size_t column) const { return m_cells[row * m_columns.size() + column]; }
    DriverStatus ReadRows(bool header, const std::vector<std::string>& wanted);
    // The next non-empty line [begin, end) from m_pos, without its CR.
    bool NextLine(size_t& begin, size_t& end);
    void ReadRow(size_t begin, size_t end, Cell* cells);

    // The file's text: mapped into memory, or read when it cannot be mapped.
    std::unique_ptr<QFile> m_file;
    QByteArray m_read;
    const char* m_text = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;
    std::string m_table;
    std::vector<Column> m_columns;
    std::vector<Cell> m_cells; // row by row, the selected columns in statement order
    size_t m_rowCount = 0;
    char m_delimiter = ',';
    std::vector<int> m_fieldSlot; // a field's index -> its first selected column, -1 when not selected
    size_t m_pos = 0;
    bool m_streaming = false;
};
