// The program's start: the command line first, which needs no display, then the window.
#include <QCoreApplication>
#include <QGuiApplication>
#include <clocale>
#include <cstdio>

#include "CommandLine.h"
#include "ReportCommandLine.h"
#include "WindowStart.h"
#include "platform/host/base/StandardDescriptors.h"
#include "platform/host/reader/MallocArenas.h"

int main(int argc, char** argv) {
    FillClosedStandardDescriptors();
    LimitMallocArenas();
    // The report commands run before anything of the window exists: they need no display.
    if (IsReportCommandLine(argc, argv)) return RunReportCommandLine(argc, argv);
    // The regional settings and the collation follow the user's environment.
    std::setlocale(LC_ALL, "");
    // The desktop entry's name is the window's class on X11 (WM_CLASS, from the application's
    // name) and its application id on Wayland: a dock matches the window to its launcher.
    QCoreApplication::setApplicationName(QStringLiteral(BRACKENFELL_APP_ID));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRACKENFELL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(BRACKENFELL_APP_ID));

    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const StartChoice choice = ChooseStart(arguments);
    switch (choice.What) {
        case StartChoice::Kind::Print:
            std::fputs(choice.Text.c_str(), stdout);
            return 0;
        case StartChoice::Kind::Refuse:
            std::fputs(choice.Text.c_str(), stderr);
            return 2;
        case StartChoice::Kind::OpenWindow:
            break;
    }
    return RunWindow(argc, argv);
}
