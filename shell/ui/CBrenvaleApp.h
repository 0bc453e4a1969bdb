#pragma once

#include <QApplication>

class CBrenvaleApp : public QApplication
{
    Q_OBJECT
public:
    CBrenvaleApp(int& argc, char** argv) : QApplication(argc, argv) {}
    bool InitInstance() { return true; }
    int ExitInstance(int result) { return result; }
};
