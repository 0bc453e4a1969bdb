/*
 * Converts between stored bytes and QString, with the decoder's error flag deciding whether the
 * bytes count as UTF-8.
 */
#include "platform/DisplayText.h"

#include <QStringDecoder>

bool IsValidUtf8(const std::string& bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of holding it back for
    // another call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError();
}

QString DisplayText(const std::string& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!decoder.hasError())
        return text;
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

std::string StoredText(const QString& text)
{
    return text.toStdString();
}
