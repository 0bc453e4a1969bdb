#include "platform/FileFunctions.h"
#include "platform/ProgramDirectory.h"
#include "shell/ui/CBrenvaleApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenvale"));
    QApplication::setDesktopFileName(QStringLiteral("brenvale"));
    CBrenvaleApp app(ProgramDirectory(QApplication::applicationDirPath().toStdString() + "/"));
    if (!app.InitInstance())
        return 1;
    return app.ExitInstance(QApplication::exec());
}
