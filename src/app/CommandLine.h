// The command line, read before any application object exists, so that --help and --version
// need no display: what to start, or the text to print and the exit code.
#pragma once

#include <QStringList>
#include <string>

struct StartChoice {
    enum class Kind {
        OpenWindow,  // no argument of ours: the program as the window describes it
        Print,       // --help or --version: Text to standard output, exit 0
        Refuse,      // a wrong argument: Text to standard error, exit 2
    };
    Kind What = Kind::OpenWindow;
    std::string Text;
};

// arguments holds the program's name first, as in argv. Qt's own -platform, -style and
// -display options pass through to the window.
StartChoice ChooseStart(const QStringList& arguments);
