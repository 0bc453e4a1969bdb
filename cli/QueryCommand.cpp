#include "cli/CliCommands.h"

int RunQueryCommand(CliContext&, const QStringList&)
{
    return Failure(QStringLiteral("not built yet"));
}
