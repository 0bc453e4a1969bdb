#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

struct CURLItem;

// The URL list's find box: a record matches when every typed word occurs, letter case ignored, in
// its URL, name, title, keywords or description. The text is plain: no wildcards, no operators.
class RecordFind
{
public:
    RecordFind() = default;
    explicit RecordFind(const QString& text);

    bool IsEmpty() const { return m_words.isEmpty(); }
    bool Matches(const CURLItem& record) const;
    // Every record this find matches is matched by the other one too, so it can filter the other's
    // result instead of the whole list (each of the other's words lies inside one of these).
    bool Narrows(const RecordFind& other) const;

private:
    struct Word {
        QString text;      // case-folded
        std::string ascii; // lower-case bytes; empty when the word is not plain ASCII
    };
    static bool FieldHas(const std::string& field, const Word& word);

    QStringList m_words;
    std::vector<Word> m_parts;
};
