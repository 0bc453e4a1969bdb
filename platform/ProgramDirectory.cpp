#include "platform/ProgramDirectory.h"

#include <QDir>
#include <QFileInfo>

namespace
{

std::string WithSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path.toStdString();
}

} // namespace

std::string ProgramDirectory(const std::string& executableDirectory)
{
    const QString home = qEnvironmentVariable("BRENVALE_HOME");
    if (!home.isEmpty())
        return WithSlash(QDir::cleanPath(home));

    const QFileInfo exeDir(QString::fromStdString(executableDirectory));
    if (!executableDirectory.empty() && exeDir.isDir() && exeDir.isWritable())
        return WithSlash(exeDir.absoluteFilePath());

    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    const QString dir = QDir::cleanPath(dataHome + QStringLiteral("/Brenvale"));
    QDir().mkpath(dir);
    return WithSlash(dir);
}
