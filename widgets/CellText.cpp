#include "widgets/CellText.h"

#include "platform/DisplayText.h"

QString CellText(const std::string& bytes)
{
    // A generous byte prefix is enough for the cut, whatever the encoding; decoding it alone keeps
    // huge names cheap. A prefix that splits a UTF-8 sequence is decoded from the whole text instead.
    constexpr size_t prefixBytes = CellTextLimit * 4;
    QString text = bytes.size() > prefixBytes && IsValidUtf8(bytes.substr(0, prefixBytes))
                       ? DisplayText(bytes.substr(0, prefixBytes))
                       : DisplayText(bytes);
    text.truncate(CellTextLimit);
    for (QChar& c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text;
}
