/*
 * Splits the typed text into words once and tests records against them. The constructor prepares a
 * case-folded form of each word and, for plain ASCII, its lower-case bytes; FieldHas searches the
 * raw bytes when it has those and decodes the field otherwise.
 */
#include "views/RecordFind.h"

#include "platform/DisplayText.h"
#include "records/CURLItem.h"

#include <algorithm>

namespace
{

// Changes A to Z and nothing else, whatever the locale, so bytes of multi-byte characters stay
// intact.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

RecordFind::RecordFind(const QString& text)
{
    m_words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : std::as_const(m_words)) {
        Word part{word.toCaseFolded(), {}};
        bool ascii = true;
        for (QChar c : word)
            ascii = ascii && c.unicode() < 0x80;
        // ASCII bytes mean the same in UTF-8 and Latin-1 and never occur inside a multi-byte UTF-8
        // character, so such a word is found in the stored bytes without decoding them.
        if (ascii)
            part.ascii = word.toLower().toStdString();
        m_parts.push_back(std::move(part));
    }
}

bool RecordFind::FieldHas(const std::string& field, const Word& word)
{
    if (!word.ascii.empty()) {
        // The first argument is the field's byte; the word's bytes are lower case already.
        const auto equal = [](char a, char b) { return Lower(a) == b; };
        return std::search(field.begin(), field.end(), word.ascii.begin(), word.ascii.end(), equal) != field.end();
    }
    return DisplayText(field).toCaseFolded().contains(word.text);
}

bool RecordFind::Matches(const CURLItem& record) const
{
    // Words may be found in different fields. Without words the loop is skipped and the record
    // matches.
    for (const Word& word : m_parts) {
        const bool found = FieldHas(record.URL, word) || FieldHas(record.Name, word) || FieldHas(record.Title, word) ||
                           FieldHas(record.Keywords, word) || FieldHas(record.Description, word);
        if (!found)
            return false;
    }
    return true;
}

// "example page" narrows "exam", as "example" contains it; a find without words is narrowed by any
// other.
bool RecordFind::Narrows(const RecordFind& other) const
{
    return std::all_of(other.m_parts.begin(), other.m_parts.end(), [this](const Word& old) {
        return std::any_of(m_parts.begin(), m_parts.end(),
                           [&old](const Word& word) { return word.text.contains(old.text); });
    });
}
