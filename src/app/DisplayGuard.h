// Holds back Qt's messages while the application object connects to the display. When no
// display can be opened Qt ends the process with a fatal message and a core dump; the guard
// turns that into one line on standard error and exit code 1.
#pragma once

#include <QString>
#include <QtGlobal>
#include <string>

class DisplayGuard {
  public:
    DisplayGuard();
    ~DisplayGuard();  // gives the messages held back to the handler it found, in order
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

  private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler previous_;
};

// The line said when no window can be opened, from the display variables.
std::string NoDisplayText(const char* display, const char* waylandDisplay);
