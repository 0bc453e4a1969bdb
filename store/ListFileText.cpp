/*
 * Recognizes UTF-16 by its byte-order mark and converts it, then looks for lone CR line ends in
 * the result. Either step can produce the returned text, and both apply to a UTF-16 file with CR
 * lines.
 */
#include "store/ListFileText.h"

#include <QStringDecoder>
#include <algorithm>

std::optional<std::string> NormalizedListFileText(std::string_view bytes)
{
    std::optional<std::string> text;
    const bool littleEndian = bytes.starts_with("\xFF\xFE");
    if (littleEndian || bytes.starts_with("\xFE\xFF")) {
        QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString decoded = decoder(QByteArrayView(bytes.data() + 2, qsizetype(bytes.size() - 2)));
        const QByteArray utf8 = decoded.toUtf8();
        text = std::string(utf8.constData(), size_t(utf8.size()));
        bytes = *text;
    }
    // The search for a LF stops at the first line of an ordinary file.
    if (bytes.find('\n') == std::string_view::npos && bytes.find('\r') != std::string_view::npos) {
        // The view may point into text by now, so the copy is made before text is replaced.
        std::string lines(bytes);
        std::replace(lines.begin(), lines.end(), '\r', '\n');
        text = std::move(lines);
    }
    return text;
}
