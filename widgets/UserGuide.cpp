/*
 * Finds the installed guide on disk and opens it by the same route as other links. OpenUserGuide
 * passes the file URL to OpenLink, and HyperLinkUrl then looks the path up again for the link
 * policy to consider.
 */
#include "widgets/UserGuide.h"

#include "widgets/LinkTarget.h"
#include "widgets/OpenLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef BRENVALE_GUIDE_RELATIVE_DIR
// Relative to the program's folder, not the working directory; a build can define its own.
#define BRENVALE_GUIDE_RELATIVE_DIR "../share/doc/Brenvale"
#endif

QString UserGuidePath()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString name = QString::fromLatin1(UserGuideFileName);
    const QString candidates[] = {
        programDir.filePath(name),
        programDir.filePath(QString::fromLatin1(BRENVALE_GUIDE_RELATIVE_DIR) + QLatin1Char('/') + name),
    };
    // The first existing file wins, so a guide beside the program hides an installed one.
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile())
            return info.canonicalFilePath();
    }
    return {};
}

QUrl UserGuideUrl()
{
    const QString path = UserGuidePath();
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

bool OpenUserGuide(Prompter& prompter)
{
    const QUrl guide = UserGuideUrl();
    if (guide.isEmpty()) {
        ShowOpenError(LinkOpenResult::Failed, prompter,
                      "The user guide \"" + std::string(UserGuideFileName) + "\" is not installed beside the program.");
        return false;
    }
    // The encoded form keeps characters such as spaces intact on the way through a plain string: a
    // space travels as %20.
    return OpenLink(guide.toString(QUrl::FullyEncoded).toStdString(), prompter);
}
