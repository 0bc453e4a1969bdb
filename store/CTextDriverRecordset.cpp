/*
 * Runs one SELECT over a delimited text file and hands out its values as text or 32-bit integers.
 * Open parses the statement, maps or reads the file, normalizes its text, asks schema.ini for the
 * delimiter and the header flag, and has ReadRows match the wanted columns to the file's fields.
 * Cells hold offsets and lengths into that text, not copies, so the text must stay in place until
 * Close. Without streaming ReadRows indexes the whole file at once; with it NextRow refills a
 * single row from the shared position m_pos. Values are unescaped or converted only when GetText
 * or GetLong asks for them.
 */
#include "store/CTextDriverRecordset.h"

#include "platform/FileFunctions.h"
#include "records/RecordText.h"
#include "store/ListFileText.h"
#include "store/StorageFormat.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sys/mman.h>

namespace
{

// Folds case byte by byte, so in the C locale letters outside ASCII have to match exactly.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A carriage return is removed only at the end, which is where schema.ini lines with Windows line
// ends carry it.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// "SELECT [a],[b] FROM [t]": the column names and the table name.
class StatementParser
{
public:
    explicit StatementParser(std::string_view sql) : m_rest(sql) {}

    // Works from left to right, the helpers below taking what they match off m_rest. The semicolon
    // is optional, and other text after the table name makes the statement invalid. A failure can
    // leave columns partly filled, so the outputs count only after true.
    bool Parse(std::vector<std::string>& columns, std::string& table)
    {
        if (!Keyword("SELECT"))
            return false;
        do {
            std::string column;
            if (!Identifier(column))
                return false;
            columns.push_back(column);
        } while (Symbol(','));
        if (!Keyword("FROM") || !Identifier(table))
            return false;
        Symbol(';');
        SkipSpace();
        return m_rest.empty();
    }

private:
    void SkipSpace()
    {
        while (!m_rest.empty() && std::isspace(static_cast<unsigned char>(m_rest.front())))
            m_rest.remove_prefix(1);
    }
    bool Symbol(char c)
    {
        SkipSpace();
        if (m_rest.empty() || m_rest.front() != c)
            return false;
        m_rest.remove_prefix(1);
        return true;
    }
    // The word must end at a space, a '[' or the end of the text: "SELECT[a]" passes, "SELECTED"
    // does not. In that last case the word is already consumed, which does not matter because
    // Parse gives up at once.
    bool Keyword(std::string_view word)
    {
        SkipSpace();
        if (m_rest.size() < word.size() || !SameName(m_rest.substr(0, word.size()), word))
            return false;
        m_rest.remove_prefix(word.size());
        return m_rest.empty() || std::isspace(static_cast<unsigned char>(m_rest.front())) || m_rest.front() == '[';
    }
    // Brackets admit any character but ']', which file names need. A bare name stops at the first
    // character that is no letter, digit or underscore: "FROM list.txt" yields "list", and the
    // leftover ".txt" makes Parse fail.
    bool Identifier(std::string& name)
    {
        SkipSpace();
        if (Symbol('[')) {
            const auto close = m_rest.find(']');
            if (close == std::string_view::npos || close == 0)
                return false;
            name = m_rest.substr(0, close);
            m_rest.remove_prefix(close + 1);
            return true;
        }
        size_t length = 0;
        while (length < m_rest.size() &&
               (std::isalnum(static_cast<unsigned char>(m_rest[length])) || m_rest[length] == '_'))
            ++length;
        if (length == 0)
            return false;
        name = m_rest.substr(0, length);
        m_rest.remove_prefix(length);
        return true;
    }

    std::string_view m_rest;
};

// A non-empty error means that the table must not be read, whatever the other two members say.
struct TableFormat {
    char delimiter = ','; // without a section the driver reads comma-separated files
    bool header = true;
    std::string error;
};

// The table's section of schema.ini. Column definitions are not read: names come from the header.
TableFormat ReadSchema(const std::string& directory, const std::string& table)
{
    TableFormat format;
    QFile file(QString::fromStdString(directory + StorageFormat::SchemaName));
    if (!file.exists())
        return format;
    format.error = NotARegularFileError(directory + StorageFormat::SchemaName);
    if (!format.error.empty())
        return format;
    if (!file.open(QIODevice::ReadOnly)) {
        format.error =
            std::string("Cannot read ") + StorageFormat::SchemaName + ": " + file.errorString().toStdString();
        return format;
    }
    const QByteArray bytes = file.readAll();
    std::string_view text(bytes.constData(), size_t(bytes.size()));
    bool inSection = false;
    while (!text.empty()) {
        // On a last line without a line end, end is npos: substr then takes the whole rest, and
        // the removal below empties the text and ends the loop.
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // Each section header switches the reading of keys on or off, so keys of other tables
            // are passed over and a file without a matching section leaves the defaults.
            inSection = SameName(line.substr(1, line.size() - 2), table);
            continue;
        }
        const auto equals = line.find('=');
        if (!inSection || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (SameName(key, "ColNameHeader")) {
            format.header = SameName(value, "True") || SameName(value, "Yes") || value == "1";
        } else if (SameName(key, "Format")) {
            // "Delimited(;)" has 12 characters: ten up to and including the bracket, the delimiter
            // at index 10 and the closing bracket. A quote is refused as delimiter because
            // SplitFields uses it to enclose values. An unknown format is an error, since reading
            // with a guessed delimiter would give wrong fields.
            if (SameName(value, "CSVDelimited"))
                format.delimiter = ',';
            else if (SameName(value, "TabDelimited"))
                format.delimiter = '\t';
            else if (value.size() == 12 && SameName(value.substr(0, 10), "Delimited(") && value.back() == ')' &&
                     value[10] != '"')
                format.delimiter = value[10];
            else
                format.error = "The format \"" + std::string(value) + "\" of \"" + table + "\" in " +
                               StorageFormat::SchemaName + " is not supported";
        }
    }
    return format;
}

// A quoted value with its doubled quotes made single.
std::string Unescaped(std::string_view raw, bool escaped)
{
    std::string text(raw);
    if (!escaped)
        return text;
    // Compacts the text in place; out never overtakes i, so no unread character is overwritten.
    // The four characters a""b become the three a"b, as i skips the second quote.
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i, ++out) {
        text[out] = text[i];
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
            ++i;
    }
    text.resize(out);
    return text;
}

// Callers may use value only after true: on "12a" the library call stores 12 before the check for
// leftover characters fails.
bool ParseInteger(std::string_view text, int32_t& value)
{
    // Up to nine plain digits cannot overflow: the common case, read without the library.
    if (!text.empty() && text.size() <= 9) {
        // Other characters are folded in too and may wrap around, which is defined for an unsigned
        // type; quick is used only when every character was a digit. The largest result,
        // 999999999, fits int32_t.
        uint32_t quick = 0;
        bool digits = true;
        for (char c : text) {
            digits = digits && c >= '0' && c <= '9';
            quick = quick * 10 + uint32_t(static_cast<unsigned char>(c) - '0');
        }
        if (digits) {
            value = int32_t(quick);
            return true;
        }
    }
    // std::from_chars accepts a leading minus but no plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Whether the text is an integer that fits 32 bits; the quick test of typing, which sees every value.
bool LooksLikeInteger(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    // Leading zeros count as digits here, so an eleven-digit value is no integer for typing even
    // when it is small; its column then becomes Number.
    if (digits.empty() || digits.size() > 10)
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    int32_t value = 0;
    // Up to nine digits fit whatever the sign. Ten may not: 2147483647 does, 2147483648 does not,
    // so only these are parsed.
    return digits.size() < 10 || ParseInteger(text, value);
}

bool ParseNumber(std::string_view text, double& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars also reads words such as "inf" and "nan"; the finite test refuses them, so
    // they type a column as text.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

// Splits the line [begin, end) at the delimiter and hands each field to onField(index, offset,
// length, quoted, escaped). A quoted field runs to its closing quote ("" stands for one quote);
// unquoted fields lose their surrounding spaces and tabs.
template <typename OnField>
void SplitFields(const char* data, size_t begin, size_t end, char delimiter, OnField&& onField)
{
    size_t index = 0;
    size_t at = begin;
    for (;;) {
        // The delimiter can itself be a tab or a space. Without the last test, leading empty
        // fields of a tab-delimited line would be skipped and later values would move to the wrong
        // columns.
        while (at < end && (data[at] == ' ' || data[at] == '\t') && data[at] != delimiter)
            ++at;
        size_t offset = at;
        size_t length = 0;
        bool quoted = false;
        bool escaped = false;
        if (at < end && data[at] == '"') {
            quoted = true;
            offset = ++at;
            for (;;) {
                const void* quote = std::memchr(data + at, '"', end - at);
                at = quote ? size_t(static_cast<const char*>(quote) - data) : end;
                // A quote closes the field unless another one follows directly. In "a""b",c the
                // first quote found has a second behind it, so the search goes on after the pair
                // and stops at the one before the comma, giving a""b with escaped set. Without a
                // closing quote the field runs to the end of the line. The bound also keeps the
                // step of two from passing end.
                if (at + 1 >= end || data[at + 1] != '"')
                    break;
                escaped = true;
                at += 2;
            }
            length = at - offset;
            // Anything between the closing quote and the delimiter is dropped.
            while (at < end && data[at] != delimiter)
                ++at;
        } else {
            // Unquoted fields are mostly short numbers: a plain loop beats a library call.
            while (at < end && data[at] != delimiter)
                ++at;
            size_t last = at;
            while (last > offset && (data[last - 1] == ' ' || data[last - 1] == '\t'))
                --last;
            length = last - offset;
        }
        // The end is tested before stepping over the delimiter, so "a," gives two fields, the
        // second one empty. A callback that returns false ends the line early.
        if (!onField(index, offset, length, quoted, escaped) || at >= end)
            return;
        ++at;
        ++index;
    }
}

} // namespace

// Can be called again on an open recordset. Refused stands for a closed database or a file that
// could not be opened or read; a bad statement, an unusable format, a missing column or a file
// that is too large ends as Error.
DriverStatus CTextDriverRecordset::Open(const CTextDriverDatabase& database, const std::string& sql, bool streaming)
{
    Close();
    // Has to follow Close, which resets the flag.
    m_streaming = streaming;
    std::vector<std::string> wanted;
    // A slash is refused so that the table name cannot lead out of the database's folder.
    if (!StatementParser(sql).Parse(wanted, m_table) || m_table.find('/') != std::string::npos)
        return DriverStatus::Failure("Syntax error in the statement \"" + sql + "\"");
    if (!database.IsOpen())
        return DriverStatus::Refusal("The database is not open");

    const std::string notRegular = NotARegularFileError(database.Directory() + m_table);
    if (!notRegular.empty())
        return DriverStatus::Failure(notRegular);
    // Mapping spares copying the whole file into fresh memory, most of the reading time.
    m_file = std::make_unique<QFile>(QString::fromStdString(database.Directory() + m_table));
    if (!m_file->open(QIODevice::ReadOnly))
        return DriverStatus::Refusal("Cannot read \"" + m_table + "\": " + m_file->errorString().toStdString());
    const qint64 size = m_file->size();
    // mmap fails for a length of zero, so an empty file goes to the plain read below, as does a
    // file that cannot be mapped. MAP_POPULATE loads the pages up front instead of one fault at a
    // time.
    void* mapped =
        size > 0 ? mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_file->handle(), 0) : MAP_FAILED;
    if (mapped != MAP_FAILED) {
        m_text = static_cast<const char*>(mapped);
        m_size = size_t(size);
        m_mapped = true;
    } else {
        m_read = m_file->readAll();
        // readAll returns just the bytes it got; only error() tells a failed read from a file that
        // ended.
        if (m_file->error() != QFileDevice::NoError)
            return DriverStatus::Refusal("Cannot read \"" + m_table + "\": " + m_file->errorString().toStdString());
        m_text = m_read.constData();
        m_size = size_t(m_read.size());
    }

    // A result replaces the file's own text. The mapping is released before the result is copied,
    // so the result must own its characters, and m_text must then point to the copy because cells
    // are offsets into it.
    if (auto normalized = NormalizedListFileText(std::string_view(m_text, m_size))) {
        if (m_mapped)
            munmap(const_cast<char*>(m_text), m_size);
        m_mapped = false;
        m_read = QByteArray(normalized->data(), qsizetype(normalized->size()));
        m_text = m_read.constData();
        m_size = size_t(m_read.size());
    }

    const TableFormat format = ReadSchema(database.Directory(), m_table);
    if (!format.error.empty())
        return DriverStatus::Failure(format.error);
    m_delimiter = format.delimiter;
    DriverStatus status = ReadRows(format.header, wanted);
    // Columns and cells may be half filled by now; closing keeps them from being taken for a
    // result.
    if (!status.Ok())
        Close();
    return status;
}

// Unmapping needs the old m_text and m_size, so it comes before they are reset. m_mapped tells
// whether the text is a mapping to release or belongs to m_read.
void CTextDriverRecordset::Close()
{
    if (m_mapped)
        munmap(const_cast<char*>(m_text), m_size);
    m_mapped = false;
    m_file.reset();
    m_read.clear();
    m_text = nullptr;
    m_size = 0;
    m_table.clear();
    m_columns.clear();
    m_cells = {};
    m_rowCount = 0;
    m_fieldSlot.clear();
    m_pos = 0;
    m_streaming = false;
}

// Moves m_pos past the line it returns and passes over empty lines, which therefore never count as
// rows. A line feed ends the line even between quotes, so a quoted value cannot span two lines.
bool CTextDriverRecordset::NextLine(size_t& begin, size_t& end)
{
    while (m_pos < m_size) {
        const void* lf = std::memchr(m_text + m_pos, '\n', m_size - m_pos);
        begin = m_pos;
        end = lf ? size_t(static_cast<const char*>(lf) - m_text) : m_size;
        // A last line without a line end leaves the position at the end, not past it.
        m_pos = std::min(end + 1, m_size);
        if (end > begin && m_text[end - 1] == '\r')
            --end;
        if (end > begin)
            return true;
    }
    return false;
}

// The cells must be empty on entry, one for each column: an empty field, or one that a short line
// lacks, leaves its cell untouched, and length 0 later reads as no value.
void CTextDriverRecordset::ReadRow(size_t begin, size_t end, Cell* cells)
{
    const char* data = m_text;
    SplitFields(data, begin, end, m_delimiter,
                [&](size_t index, size_t offset, size_t length, bool quoted, bool escaped) {
                    // m_fieldSlot ends at the last selected field, so the rest of the line need
                    // not be split.
                    if (index >= m_fieldSlot.size())
                        return false;
                    if (m_fieldSlot[index] < 0 || length == 0)
                        return true;
                    const size_t slot = size_t(m_fieldSlot[index]);
                    // 32-bit offsets are enough because ReadRows refuses files of 1 GiB and more.
                    cells[slot] = {uint32_t(offset), uint32_t(length), quoted, escaped};
                    // A column is typed by its values: a quoted or non-numeric value makes it text.
                    ColumnType& type = m_columns[slot].type;
                    const std::string_view value(data + offset, length);
                    double number = 0;
                    if (type == ColumnType::Text)
                        return true;
                    // A type only moves from Integer over Number to Text, never back. With 5, 2.5,
                    // 7 the column turns to Number at 2.5 and stays so at 7; a later "abc" makes
                    // it Text. Empty fields have returned above and do not count.
                    if (quoted)
                        type = ColumnType::Text;
                    else if (type != ColumnType::Integer || !LooksLikeInteger(value))
                        type = ParseNumber(value, number) ? ColumnType::Number : ColumnType::Text;
                    return true;
                });
    // A column selected twice reads the same field.
    for (size_t c = 0; c < m_columns.size(); ++c) {
        // The slot is the first column that selected the field. For [a],[b],[a] column 2 finds
        // slot 0 and copies its cell, which the split has already filled.
        const size_t slot = size_t(m_fieldSlot[m_columns[c].fileIndex]);
        if (slot != c)
            cells[c] = cells[slot];
    }
}

// Each call replaces the row before it, so its values have to be fetched first. At the end of the
// file the result is false and the last row stays in place.
bool CTextDriverRecordset::NextRow()
{
    size_t begin = 0;
    size_t end = 0;
    if (!m_streaming || !NextLine(begin, end))
        return false;
    // Clears the previous row; otherwise its values would show through where this line has empty
    // or missing fields.
    m_cells.assign(m_columns.size(), Cell{});
    ReadRow(begin, end, m_cells.data());
    m_rowCount = 1;
    return true;
}

DriverStatus CTextDriverRecordset::ReadRows(bool header, const std::vector<std::string>& wanted)
{
    const char* data = m_text;
    const size_t size = m_size;
    if (size >= (size_t(1) << 30))
        return DriverStatus::Failure("\"" + m_table + "\" is too large");
    m_pos = 0;
    // Skips the UTF-8 byte order mark, which would otherwise become part of the first column name
    // and keep it from matching.
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        m_pos = 3;
    // The next non-empty line [begin, end), without its CR.
    size_t begin = 0;
    size_t end = 0;

    std::vector<std::string> names;
    // In an empty file names stays empty, so with a header expected the first wanted column is
    // reported as missing.
    if (header && NextLine(begin, end)) {
        SplitFields(data, begin, end, m_delimiter, [&](size_t, size_t offset, size_t length, bool, bool escaped) {
            names.push_back(Unescaped(std::string_view(data + offset, length), escaped));
            return true;
        });
    }
    std::vector<int>& fieldSlot = m_fieldSlot; // a field's index -> its first selected column, -1 when not selected
    fieldSlot.clear();
    for (const std::string& name : wanted) {
        std::optional<size_t> index;
        // Stops at the first match, so of two header names that differ only in case the left one
        // is taken.
        for (size_t i = 0; i < names.size() && !index; ++i) {
            if (SameName(names[i], name))
                index = i;
        }
        // Without a header line the columns are called F1, F2, ...
        int32_t number = 0;
        // [F3] means index 2. The upper limit bounds the size of fieldSlot. Whether the lines
        // really have that many fields is not checked; missing ones read as empty.
        if (!header && name.size() > 1 && (name[0] == 'F' || name[0] == 'f') &&
            ParseInteger(std::string_view(name).substr(1), number) && number > 0 && number <= 4096)
            index = size_t(number - 1);
        if (!index)
            return DriverStatus::Failure("The column [" + name + "] is not in \"" + m_table + "\"");
        // For the header a,b,c and the selection [c],[a],[c], fieldSlot grows to {-1,-1,0} and
        // becomes {1,-1,0}; the second [c] leaves it alone and gets its value by the copy in
        // ReadRow.
        if (fieldSlot.size() <= *index)
            fieldSlot.resize(*index + 1, -1);
        if (fieldSlot[*index] < 0)
            fieldSlot[*index] = int(m_columns.size());
        m_columns.push_back({name, *index, ColumnType::Integer});
    }
    // m_pos now stands at the first data line, where NextRow continues. No value has been seen
    // yet, so the columns still have the type Integer.
    if (m_streaming)
        return {};

    const size_t width = m_columns.size();
    // Rows of the stored lists run to some hundred bytes; growing past this guess is fine.
    m_cells.reserve((size - m_pos) / 128 * width);
    while (NextLine(begin, end)) {
        const size_t row = m_rowCount * width;
        // Doubling keeps the number of reallocations small. The resize may move the cells, so the
        // row's pointer is taken only after it.
        if (m_cells.size() < row + width)
            m_cells.resize(std::max(2 * m_cells.size(), row + width));
        ReadRow(begin, end, m_cells.data() + row);
        ++m_rowCount;
    }
    // Drops the surplus cells that the doubling left behind the last row.
    m_cells.resize(m_rowCount * width);
    // ReadRow adjusts the type only at a field's first column; repeated columns take it over here.
    for (Column& column : m_columns)
        column.type = m_columns[size_t(fieldSlot[column.fileIndex])].type;
    return {};
}

// The view points into the file's text, with doubled quotes still in it, and is valid only until
// Close.
std::string_view CTextDriverRecordset::Raw(const Cell& cell) const
{
    return std::string_view(m_text + cell.offset, cell.length);
}

std::optional<std::string> CTextDriverRecordset::GetText(size_t row, size_t column) const
{
    const Cell& cell = CellAt(row, column);
    // A quoted empty value also has length 0, so "" and a missing field both give no value.
    if (cell.length == 0)
        return std::nullopt;
    return CutRecordText(Unescaped(Raw(cell), cell.escaped));
}

// An empty field is Done without a value. A value that is no number or does not fit 32 bits gives
// an Error naming the column and the row, counted from 1, and value stays unset.
DriverStatus CTextDriverRecordset::GetLong(size_t row, size_t column, std::optional<int32_t>& value) const
{
    value.reset();
    const Cell& cell = CellAt(row, column);
    if (cell.length == 0)
        return {};
    // Unquoted values lost their spaces when the line was split.
    const std::string_view text = cell.quoted ? Trim(Raw(cell)) : Raw(cell);
    int32_t integer = 0;
    if (ParseInteger(text, integer)) {
        value = integer;
        return {};
    }
    double number = 0;
    const std::string where =
        "column [" + m_columns[column].name + "] of \"" + m_table + "\", row " + std::to_string(row + 1);
    if (!ParseNumber(text, number))
        return DriverStatus::Failure("Data type mismatch in " + where + ": \"" +
                                     FirstCharacters(std::string(text), 40) + "\" is not a number");
    // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2. Cutting comes before the range
    // test, so 2147483647.5 still fits, and the test comes before the cast, which is undefined for
    // a number outside the range.
    number = std::trunc(number);
    if (number < double(std::numeric_limits<int32_t>::min()) || number > double(std::numeric_limits<int32_t>::max()))
        return DriverStatus::Failure("Numeric value out of range in " + where);
    value = int32_t(number);
    return {};
}
