/*
 * Starts the command-line program as a child process, waits for it to end and hands back its exit
 * code and both output streams.
 */
#include "CliRunner.h"

#include "TestPaths.h"

#include <QProcess>
#include <QProcessEnvironment>

CliResult RunCli(const QStringList& args, const QString& configHome)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BRENVALE_CLI_PATH), args);
    CliResult result;
    // A run that crashes or takes over 30 seconds returns exitCode -1 and empty texts.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}
