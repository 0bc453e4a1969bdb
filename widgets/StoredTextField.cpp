/*
 * Keeps the stored bytes beside the text shown for them, so that Read can tell an edit from an
 * untouched box.
 */
#include "widgets/StoredTextField.h"

#include "platform/DisplayText.h"

#include <utility>

StoredTextField::StoredTextField(std::string stored, LineEnds lineEnds)
    : m_stored(std::move(stored)), m_shown(DisplayText(m_stored)), m_lineEnds(lineEnds)
{
    if (m_lineEnds == LineEnds::CrLf)
        m_shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::string StoredTextField::Read(const QString& current) const
{
    // Text edited and then changed back also counts as unchanged.
    if (current == m_shown)
        return m_stored;
    if (m_lineEnds == LineEnds::AsStored)
        return StoredText(current);
    // Reverses the constructor's replacement: "a\nb" is stored as "a\r\nb".
    QString lines = current;
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return StoredText(lines);
}
