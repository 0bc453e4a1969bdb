#include "shell/ui/CBrenvaleApp.h"

int main(int argc, char** argv)
{
    CBrenvaleApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    const int result = app.exec();
    return app.ExitInstance(result);
}
