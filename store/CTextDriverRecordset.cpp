#include "store/CTextDriverRecordset.h"

#include "store/RecordText.h"
#include "store/StorageFormat.h"

#include <QFile>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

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
    bool Keyword(std::string_view word)
    {
        SkipSpace();
        if (m_rest.size() < word.size() || !SameName(m_rest.substr(0, word.size()), word))
            return false;
        m_rest.remove_prefix(word.size());
        return m_rest.empty() || std::isspace(static_cast<unsigned char>(m_rest.front())) || m_rest.front() == '[';
    }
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
    if (!file.open(QIODevice::ReadOnly)) {
        format.error =
            std::string("Cannot read ") + StorageFormat::SchemaName + ": " + file.errorString().toStdString();
        return format;
    }
    const QByteArray bytes = file.readAll();
    std::string_view text(bytes.constData(), size_t(bytes.size()));
    bool inSection = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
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
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i, ++out) {
        text[out] = text[i];
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
            ++i;
    }
    text.resize(out);
    return text;
}

bool ParseInteger(std::string_view text, int32_t& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseNumber(std::string_view text, double& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

} // namespace

DriverStatus CTextDriverRecordset::Open(const CTextDriverDatabase& database, const std::string& sql)
{
    Close();
    std::vector<std::string> wanted;
    if (!StatementParser(sql).Parse(wanted, m_table) || m_table.find('/') != std::string::npos)
        return DriverStatus::Failure("Syntax error in the statement \"" + sql + "\"");
    if (!database.IsOpen())
        return DriverStatus::Refusal("The database is not open");

    QFile file(QString::fromStdString(database.Directory() + m_table));
    if (!file.open(QIODevice::ReadOnly))
        return DriverStatus::Refusal("Cannot read \"" + m_table + "\": " + file.errorString().toStdString());
    m_data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return DriverStatus::Refusal("Cannot read \"" + m_table + "\": " + file.errorString().toStdString());

    const TableFormat format = ReadSchema(database.Directory(), m_table);
    if (!format.error.empty())
        return DriverStatus::Failure(format.error);
    DriverStatus status = ReadRows(format.delimiter, format.header, wanted);
    if (!status.Ok())
        Close();
    return status;
}

void CTextDriverRecordset::Close()
{
    m_data.clear();
    m_table.clear();
    m_columns.clear();
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_rowCount = 0;
}

DriverStatus CTextDriverRecordset::ReadRows(char delimiter, bool header, const std::vector<std::string>& wanted)
{
    const char* data = m_data.constData();
    const size_t size = size_t(m_data.size());
    size_t pos = 0;
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        pos = 3;

    // Splits the line [begin, end) into cells and hands each to onField with its index.
    auto splitLine = [&](size_t begin, size_t end, auto&& onField) {
        size_t index = 0;
        size_t at = begin;
        for (;;) {
            while (at < end && (data[at] == ' ' || data[at] == '\t') && data[at] != delimiter)
                ++at;
            Cell cell;
            if (at < end && data[at] == '"') {
                cell.quoted = true;
                cell.offset = ++at;
                while (at < end) {
                    if (data[at] == '"') {
                        if (at + 1 < end && data[at + 1] == '"') {
                            cell.escaped = true;
                            at += 2;
                            continue;
                        }
                        break;
                    }
                    ++at;
                }
                cell.length = uint32_t(at - cell.offset);
                // Anything between the closing quote and the delimiter is dropped.
                while (at < end && data[at] != delimiter)
                    ++at;
            } else {
                cell.offset = at;
                while (at < end && data[at] != delimiter)
                    ++at;
                size_t last = at;
                while (last > cell.offset && (data[last - 1] == ' ' || data[last - 1] == '\t'))
                    --last;
                cell.length = uint32_t(last - cell.offset);
            }
            cell.present = cell.length > 0;
            onField(index, cell);
            if (at >= end)
                return;
            ++at;
            ++index;
        }
    };
    auto nextLine = [&](size_t& begin, size_t& end) {
        while (pos < size) {
            const void* lf = std::memchr(data + pos, '\n', size - pos);
            begin = pos;
            end = lf ? size_t(static_cast<const char*>(lf) - data) : size;
            pos = end + 1;
            if (end > begin && data[end - 1] == '\r')
                --end;
            if (end > begin)
                return true;
        }
        return false;
    };

    std::vector<std::string> names;
    size_t begin = 0;
    size_t end = 0;
    if (header && nextLine(begin, end)) {
        splitLine(begin, end, [&](size_t, const Cell& cell) { names.push_back(Unescaped(Raw(cell), cell.escaped)); });
    }
    std::vector<int> fieldSlot;
    for (const std::string& name : wanted) {
        size_t index = names.size();
        for (size_t i = 0; i < names.size(); ++i) {
            if (SameName(names[i], name)) {
                index = i;
                break;
            }
        }
        // Without a header line the columns are called F1, F2, ...
        if (!header && name.size() > 1 && (name[0] == 'F' || name[0] == 'f')) {
            int32_t number = 0;
            if (ParseInteger(std::string_view(name).substr(1), number) && number > 0)
                index = size_t(number - 1);
        }
        if (index == names.size() && header)
            return DriverStatus::Failure("The column [" + name + "] is not in \"" + m_table + "\"");
        if (index >= size_t(std::numeric_limits<int>::max()))
            return DriverStatus::Failure("The column [" + name + "] is not in \"" + m_table + "\"");
        if (fieldSlot.size() <= index)
            fieldSlot.resize(index + 1, -1);
        if (fieldSlot[index] < 0)
            fieldSlot[index] = int(m_columns.size());
        m_columns.push_back({name, index, ColumnType::Integer});
    }

    const size_t width = m_columns.size();
    std::vector<Cell> row(width);
    while (nextLine(begin, end)) {
        if (end - begin > std::numeric_limits<uint32_t>::max())
            return DriverStatus::Failure("A line of \"" + m_table + "\" is too long");
        std::fill(row.begin(), row.end(), Cell{});
        splitLine(begin, end, [&](size_t index, const Cell& cell) {
            if (index < fieldSlot.size() && fieldSlot[index] >= 0)
                row[size_t(fieldSlot[index])] = cell;
        });
        // A column selected twice reads the same field.
        for (size_t c = 0; c < width; ++c) {
            const int slot = fieldSlot[m_columns[c].fileIndex];
            if (size_t(slot) != c)
                row[c] = row[size_t(slot)];
        }
        m_cells.insert(m_cells.end(), row.begin(), row.end());
        ++m_rowCount;
    }

    // A column is typed by the values it holds: quoted values are text.
    for (size_t c = 0; c < width; ++c) {
        ColumnType type = ColumnType::Integer;
        for (size_t r = 0; r < m_rowCount && type != ColumnType::Text; ++r) {
            const Cell& cell = CellAt(r, c);
            if (!cell.present)
                continue;
            int32_t integer = 0;
            double number = 0;
            if (cell.quoted)
                type = ColumnType::Text;
            else if (type == ColumnType::Integer && ParseInteger(Raw(cell), integer))
                continue;
            else if (ParseNumber(Raw(cell), number))
                type = ColumnType::Number;
            else
                type = ColumnType::Text;
        }
        m_columns[c].type = type;
    }
    return {};
}

std::string_view CTextDriverRecordset::Raw(const Cell& cell) const
{
    return std::string_view(m_data.constData() + cell.offset, cell.length);
}

std::optional<std::string> CTextDriverRecordset::GetText(size_t row, size_t column) const
{
    const Cell& cell = CellAt(row, column);
    if (!cell.present)
        return std::nullopt;
    return FirstCharacters(Unescaped(Raw(cell), cell.escaped), StorageFormat::MaxColumnText);
}

DriverStatus CTextDriverRecordset::GetLong(size_t row, size_t column, std::optional<int32_t>& value) const
{
    value.reset();
    const Cell& cell = CellAt(row, column);
    if (!cell.present)
        return {};
    const std::string_view text = Trim(Raw(cell));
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
    number = std::trunc(number);
    if (number < double(std::numeric_limits<int32_t>::min()) || number > double(std::numeric_limits<int32_t>::max()))
        return DriverStatus::Failure("Numeric value out of range in " + where);
    value = int32_t(number);
    return {};
}
