#include "cli/CliCommands.h"

int RunParseCommand(CliContext&, const QStringList&)
{
    return Failure(QStringLiteral("not built yet"));
}
