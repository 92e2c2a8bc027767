/*
 * Starts the platform before the application object exists; ExitInstance runs even when
 * InitInstance fails, and a nonzero loop result outranks its code.
 */
#include "app/TamselApp.h"
#include "platform/qt/QtPlatform.h"

int main(int argc, char** argv)
{
    CQtPlatform::Initialize(argc, argv);

    TamselApp app;
    const int code = app.InitInstance() ? CQtPlatform::Run() : 0;
    const int exitCode = app.ExitInstance();
    return code ? code : exitCode;
}
