#include "WindowProgram.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

#include "CommandLine.h"
#include "WindowStart.h"

__attribute__((visibility("default"))) int BrackenfellWindowProgram(int argc, char** argv) {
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
