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

// A folder the system's programs share, such as /usr/bin: never a data folder, even for a user
// who may write there (root), so that an installed program keeps its files out of the system's.
bool SystemProgramFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(folder) + QLatin1Char('/');
    for (const char* system : {"/usr/", "/bin/", "/sbin/"}) {
        if (path.startsWith(QLatin1String(system)))
            return true;
    }
    return false;
}

} // namespace

std::string ProgramDirectory(const std::string& executableDirectory)
{
    const QString home = qEnvironmentVariable("BRENVALE_HOME");
    if (!home.isEmpty())
        return WithSlash(QDir::cleanPath(home));

    const QFileInfo exeDir(QString::fromStdString(executableDirectory));
    if (!executableDirectory.empty() && exeDir.isDir() && exeDir.isWritable() &&
        !SystemProgramFolder(exeDir.absoluteFilePath()))
        return WithSlash(exeDir.absoluteFilePath());

    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    const QString dir = QDir::cleanPath(dataHome + QStringLiteral("/Brenvale"));
    QDir().mkpath(dir);
    return WithSlash(dir);
}
