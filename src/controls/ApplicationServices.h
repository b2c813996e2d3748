// The application-wide services the window relies on: the title, the event pump, the busy
// cursor, the beep, message boxes, the default error box and the regional-settings hook.
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

#include "BusyCursor.h"
#include "traversal/EventPump.h"

class FileSystem;

class ApplicationServices : public QObject, public EventPump {
    Q_OBJECT

  public:
    // The application object must exist: its change of regional settings is watched.
    explicit ApplicationServices(QString title);
    ~ApplicationServices() override;

    // The title of the program's error and message boxes (not of its windows).
    const QString& Title() const { return title_; }

    // Handles all pending window events, then returns.
    void ProcessMessages() override;
    BusyCursor& Cursor() { return cursor_; }
    virtual void Beep();

    // A modal box with the error icon and an OK button, titled with the application title.
    void ShowError(const QString& text);
    // The default error box: the error's text with a full stop added.
    void ShowException(const std::exception& error);

    // Runs `action`; an exception that escapes it ends it and is shown in the default error
    // box. Qt's code is not exception-safe, so every handler Qt calls goes through here.
    void Run(const std::function<void()>& action);
    // A slot for connect() that runs `handler` through Run, with the signal's arguments.
    template <class... Args, class Handler>
    auto Guard(Handler handler) {
        return
            [this, handler = std::move(handler)](Args... args) { Run([&] { handler(args...); }); };
    }

    // Tells `files` whenever the event loop is about to wait for input: the outermost loop
    // waits between commands, a nested one (a box, a dialog) inside a command. `files` must
    // outlive these services, whose connection calls it.
    void IdleWhenWaiting(FileSystem& files);

    // Runs a dialog modally and gives its result; tests override it to look at the dialog
    // (and fill it) instead.
    virtual int RunModal(QDialog& dialog);

  signals:
    // The system announced new regional settings.
    void RegionalSettingsChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString title_;
    BusyCursor cursor_;
};
