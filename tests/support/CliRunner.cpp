/*
 * Runs the command line program as a child process with a modified copy of the test's environment
 * and collects its exit code and output.
 */
#include "CliRunner.h"

#include "TestPaths.h"

#include <QProcess>
#include <QProcessEnvironment>

CliResult RunCli(const QStringList& args, const QString& configHome, const QStringList& extra)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // Splits at the first "=" only, so "A=b=c" sets A to "b=c".
    for (const QString& variable : extra)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BRENVALE_CLI_PATH), args);
    CliResult result;
    // A program that did not start or is still running after 30 seconds leaves exitCode at -1 and
    // crashed false.
    if (!process.waitForFinished(30000))
        return result;
    if (process.exitStatus() != QProcess::NormalExit) {
        result.crashed = true;
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}
