#include "cli/CliCommands.h"

int RunAcceptCommand(CliContext&, const QStringList&)
{
    return Failure(QStringLiteral("not built yet"));
}
