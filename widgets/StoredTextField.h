#pragma once

#include <QString>
#include <string>

// A stored text shown in a box. Stored strings are bytes, shown decoded; reading the box back gives
// the original bytes when the shown text was not changed, so that a value that is not UTF-8 is not
// rewritten just by passing through a dialog. Changed text is stored as UTF-8.
class StoredTextField
{
public:
    // CrLf: the stored text separates lines with "\r\n", the box with '\n'.
    enum class LineEnds { AsStored, CrLf };

    StoredTextField() = default;
    explicit StoredTextField(std::string stored, LineEnds lineEnds = LineEnds::AsStored);

    const QString& Shown() const { return m_shown; }
    std::string Read(const QString& current) const;

private:
    std::string m_stored;
    QString m_shown;
    LineEnds m_lineEnds = LineEnds::AsStored;
};
